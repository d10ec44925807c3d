/*
 * Picks fixed card sizes by style from a table built once and shared by reference.
 */
#include "Classes/frame/CardScale.h"

const CardScale& CardScale::forStyle(int cardStyle) {
    static const CardScale kStyles[2] = {
        {2.0f, 0.6f, 0.84f},
        {1.0f, 0.15f, 0.21f},
    };
    return kStyles[cardStyle == 0 ? 0 : 1];
}
