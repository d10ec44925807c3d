/*
 * Turns the text of a start-up reply into ServerData and a queue of picture addresses. Small typed
 * readers sit at the bottom, each giving a fallback or a refusal for a missing or wrongly typed
 * member; the section readers build on them, and the public entry point runs those in a fixed
 * order. Server time has to be read before the events, because whether an event is due is judged
 * against it. Sections missing from the reply leave the earlier data alone, while faulty list
 * entries are dropped one by one without spoiling the rest.
 */
#include "Classes/server/InitReply.h"

#include <cstdio>

#include <rapidjson/document.h>

#include "Classes/server/ServerData.h"
#include "engine/base/checked_number.h"
#include "engine/base/json_text.h"
#include "engine/base/log.h"
#include "engine/runtime/stage.h"
#include "engine/store/settings_store.h"

namespace {

using Json = rapidjson::Value;

// The member `key` of `object` when it is there and not null; null otherwise.
const Json* member(const Json& object, const char* key) {
    // FindMember may only be called on an object, so callers check IsObject before they come here.
    auto it = object.FindMember(key);
    if (it == object.MemberEnd() || it->value.IsNull()) return nullptr;
    return &it->value;
}

// Numbers are taken in the type the app keeps them in, whichever way the server wrote them; one
// outside that type's range is a bad value and gives the fallback.
int intOr(const Json& object, const char* key, int fallback) {
    const Json* value = member(object, key);
    if (!value || !value->IsNumber()) return fallback;
    // A whole number beyond int, such as 3000000000, is not IsInt; it goes through the double
    // path, where the range check turns it into the fallback.
    return value->IsInt() ? value->GetInt() : stage::intOr(value->GetDouble(), fallback);
}

float floatOr(const Json& object, const char* key, float fallback) {
    const Json* value = member(object, key);
    if (!value || !value->IsNumber()) return fallback;
    return stage::checkedFloat(value->GetDouble()).value_or(fallback);
}

// The elements of a list worth reading: at most kMaxListEntries of them.
rapidjson::SizeType entriesToRead(const Json& list, const char* key) {
    if (list.Size() <= InitReply::kMaxListEntries) return list.Size();
    stage::logLine("ServerClient: \"%s\" holds %u entries; only the first %zu are read", key, list.Size(),
                   InitReply::kMaxListEntries);
    return rapidjson::SizeType(InitReply::kMaxListEntries);
}

std::string stringOr(const Json& object, const char* key, const std::string& fallback) {
    const Json* value = member(object, key);
    // The length is passed along because a JSON string may hold a zero byte, at which a plain C
    // string would end.
    return value && value->IsString() ? std::string(value->GetString(), value->GetStringLength()) : fallback;
}

// A string member every element of a list must have; false when it is missing.
bool requiredString(const Json& object, const char* key, std::string& out) {
    const Json* value = member(object, key);
    // An empty string counts as present; what an empty text means is left to the caller.
    if (!value || !value->IsString()) return false;
    out.assign(value->GetString(), value->GetStringLength());
    return true;
}

// An object member worth reading: present, not null and holding something.
const Json* filledObject(const Json& root, const char* key) {
    const Json* value = member(root, key);
    return value && value->IsObject() && value->MemberCount() > 0 ? value : nullptr;
}

const Json* array(const Json& root, const char* key) {
    const Json* value = member(root, key);
    return value && value->IsArray() ? value : nullptr;
}

void readStatus(const Json& root, ServerData& data) {
    const Json* status = member(root, "status_info");
    // Without a status object all five values stay as they were. With one, a member it lacks goes
    // back to the default given here, not to its earlier value.
    if (!status || !status->IsObject()) return;
    data.useBanner = intOr(*status, "use_banner", 0);
    data.useInterstitial = intOr(*status, "use_interstitial", 0);
    data.serverLanguage = stringOr(*status, "language", "korean");
    data.versionCode = intOr(*status, "version_code", 0);
    data.active = intOr(*status, "active", 0);
}

void readButtons(const Json& root, ServerData& data, std::deque<std::string>& imageQueue) {
    // An empty object counts as absent, so the earlier link and picture stay. A filled one
    // replaces both, and a member it lacks becomes empty.
    if (const Json* video = filledObject(root, "youtube_info")) {
        data.youtubeLink = stringOr(*video, "link", "");
        data.youtubeImage = stringOr(*video, "img", "");
        if (!data.youtubeImage.empty()) imageQueue.push_back(data.youtubeImage);
    }
    if (const Json* more = filledObject(root, "more_info")) {
        data.morePackage = stringOr(*more, "package", "");
        data.moreIcon = stringOr(*more, "icon", "");
        if (!data.moreIcon.empty()) imageQueue.push_back(data.moreIcon);
    }
}

bool readEvent(const Json& element, EventInfo& event) {
    if (!element.IsObject()) return false;
    // The chain stops at the first missing text, which can leave `event` half filled; the caller
    // drops it on false.
    if (!requiredString(element, "tbl_key", event.tblKey) || !requiredString(element, "event_name", event.eventName) ||
        !requiredString(element, "event_link", event.eventLink) || !requiredString(element, "img_url", event.imgUrl) ||
        !requiredString(element, "btn_text", event.btnText)) {
        return false;
    }
    event.interval = floatOr(element, "interval", 0);
    event.fixDate = floatOr(element, "fix_date", 0);
    return true;
}

void readEvents(const Json& root, ServerData& data, std::deque<std::string>& imageQueue) {
    const Json* events = array(root, "event_info");
    // No list keeps the earlier events, whereas an empty list gets past this line and clears them.
    if (!events) return;
    data.eventList.clear();
    stage::SettingsStore* store = stage::Stage::get().settings();
    for (rapidjson::SizeType i = 0, n = entriesToRead(*events, "event_info"); i < n; ++i) {
        const Json& element = (*events)[i];
        EventInfo event;
        if (!readEvent(element, event)) {
            stage::logLine("ServerClient: an event without its texts is left out");
            continue;
        }
        // The first date other than 0 wins, and only while none is set. Events are read before
        // promotions, so an event's date goes ahead of a promotion's. PopupRotation compares this
        // value with the stored one to notice a change.
        if (data.popupSettingTime == 0) data.popupSettingTime = event.fixDate;
        // Queued before the due check, so the picture of an event that is still waiting is fetched
        // as well.
        if (!event.imgUrl.empty()) imageQueue.push_back(event.imgUrl);
        // The event popup stores when the event may come back; until then it is not offered.
        const float dueAt = store ? store->getFloat(InitReply::eventKey(event.tblKey, event.fixDate), 0) : 0;
        // 0 means no time was stored, and the event is offered. With 5000 stored, a server time of
        // 5000 still holds it back and 5001 lets it through.
        if (dueAt <= 0 || data.serverTime > dueAt) data.eventList.push_back(std::move(event));
    }
}

bool readPopup(const Json& element, PopupInfo& popup) {
    if (!element.IsObject()) return false;
    if (!requiredString(element, "package", popup.package) || !requiredString(element, "img_text", popup.imgText) ||
        !requiredString(element, "img_url", popup.imgUrl) || !requiredString(element, "img", popup.img)) {
        return false;
    }
    popup.viewOrder = intOr(element, "view_order", 0);
    // Falls back on the package, so it has to come after the required texts have been read.
    popup.appId = stringOr(element, "apple_id", popup.package);
    popup.fixDate = floatOr(element, "fix_date", 0);
    return true;
}

void readPopups(const Json& root, ServerData& data, std::deque<std::string>& imageQueue) {
    const Json* popups = array(root, "popup_list");
    if (!popups) return;
    data.popupList.clear();
    for (rapidjson::SizeType i = 0, n = entriesToRead(*popups, "popup_list"); i < n; ++i) {
        const Json& element = (*popups)[i];
        PopupInfo popup;
        if (!readPopup(element, popup)) {
            stage::logLine("ServerClient: a promotion without its texts is left out");
            continue;
        }
        if (data.popupSettingTime == 0) data.popupSettingTime = popup.fixDate;
        // A promotion without a picture is left out of the list, though its date may already have
        // been taken above. An event without a picture address, by contrast, stays in its list.
        if (popup.img.empty() || popup.imgUrl.empty()) continue;
        // The two parts are joined with nothing between them, so `imgUrl` has to bring its own
        // closing slash. This must also come before the move below, which empties the popup's
        // strings.
        imageQueue.push_back(popup.imgUrl + popup.img);
        data.popupList.push_back(std::move(popup));
    }
}

}  // namespace

std::string InitReply::eventKey(const std::string& tblKey, float fixDate) {
    char date[64];
    // Key "7" with date 12 gives "event_7_12.000000". A new date makes a new key, so a changed
    // event is offered again even if the old one was still waiting. The longest float needs 47
    // characters here, well within the buffer.
    std::snprintf(date, sizeof date, "%f", static_cast<double>(fixDate));
    return "event_" + tblKey + "_" + date;
}

bool InitReply::read(const std::string& text, ServerData& data, std::deque<std::string>& imageQueue) {
    rapidjson::Document document;
    std::string why;
    // Parsing goes into a local document, so `data` and the queue are untouched on false. Valid
    // JSON of another kind, such as a list, is refused too.
    if (!stage::parseJson(text, document, &why) || !document.IsObject()) {
        if (!why.empty()) stage::logLine("ServerClient: the start-up reply is not JSON (%s)", why.c_str());
        return false;
    }
    // A member the reply leaves out keeps the value of the last reply that had it.
    data.popupPeriod = intOr(document, "popup_period", data.popupPeriod);
    data.reviewPeriod = intOr(document, "review_period", data.reviewPeriod);
    // Has to stay ahead of readEvents, which compares each stored due time with this value.
    data.serverTime = floatOr(document, "time", data.serverTime);
    readStatus(document, data);
    readButtons(document, data, imageQueue);
    readEvents(document, data, imageQueue);
    readPopups(document, data, imageQueue);
    return true;
}
