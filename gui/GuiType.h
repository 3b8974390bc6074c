#pragma once

#include <type_traits>
#include <typeinfo>

namespace Vellum::Gui {

class GuiControllerBase;

// A class to find GUIs by when it is chosen at run time: it matches a controller whose class
// is that class, derives from it, or implements it (an interface).
class GuiType {
public:
    template <class T>
    static GuiType Of() {
        static_assert(std::is_polymorphic_v<T>, "a GUI class or interface has virtual members");
        return GuiType(typeid(T),
                       [](const GuiControllerBase& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }

    const std::type_info& Info() const { return *_info; }
    bool Matches(const GuiControllerBase& controller) const { return _matches(controller); }

private:
    GuiType(const std::type_info& info, bool (*matches)(const GuiControllerBase&))
        : _info(&info), _matches(matches) {}

    const std::type_info* _info;
    bool (*_matches)(const GuiControllerBase&);
};

} // namespace Vellum::Gui
