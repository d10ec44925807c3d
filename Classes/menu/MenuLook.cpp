#include "Classes/menu/MenuLook.h"

MenuLook& MenuLook::current() {
    static MenuLook look;
    return look;
}
