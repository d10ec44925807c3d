/*
 * Shows the address of a page that failed to open in a one-button box on the layer the gate uses.
 */
#include "Classes/gate/LinkNotice.h"

#include "Classes/gate/GateWords.h"
#include "Classes/gate/ParentalGate.h"
#include "Classes/popups/ToastBox.h"
#include "engine/base/log.h"

std::string LinkNotice::shownAddress(const std::string& url) {
    if (url.size() <= kLongestAddress) return url;
    // A three-byte character in bytes 158 to 160 moves the cut from 160 back to 158, so the whole
    // character is dropped.
    size_t cut = kLongestAddress;
    // Never inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(url[cut]) & 0xC0) == 0x80) --cut;
    return url.substr(0, cut) + "...";
}

void LinkNotice::show(const std::string& url) {
    stage::Node* layer = ParentalGate::popupLayer();
    if (!layer) return;
    stage::logLine("link notice: %s could not be opened here", url.c_str());
    if (stage::Node* old = layer->getChildByTag(kTag)) old->removeFromParent();
    GateWords words = GateWords::forCurrentLanguage();
    ToastBox* notice = ToastBox::create([](ToastBox*, int) {}, words.linkFailed() + "\n" + shownAddress(url), words.ok(), "", true);
    if (notice) layer->addChild(notice, kZOrder, kTag);
}
