// Checks the JSON content files under a folder with the types this program links.

#include "engine/data/CheckAssets.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "qb_check_assets") << " DIR\n";
        return 2;
    }
    return Engine::RunAssetCheck(argv[1], std::cout);
}
