/*
 * Holds the one process-wide Selection, built when current() is first called.
 */
#include "Classes/shell/Selection.h"

Selection& Selection::current() {
    static Selection selection;
    return selection;
}
