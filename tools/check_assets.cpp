// Checks the content files under a folder with the types the game's content can use.

#include "app/ContentTypes.h"
#include "engine/data/CheckAssets.h"
#include "engine/data/TypeRegistry.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << (argc > 0 ? argv[0] : "qb_check_assets") << " DIR\n";
        return 2;
    }
    QuizBrawl::RegisterContentTypes(Engine::TypeRegistry::Global());
    return Engine::RunAssetCheck(argv[1], std::cout);
}
