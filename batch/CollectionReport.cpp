#include "batch/CollectionReport.h"

#include <map>
#include <set>

#include "base/AsciiCase.h"
#include "surveycore/Totals.h"

namespace prospectra {

namespace {

std::string numberOrNull(const std::optional<int32_t> &value) { return value ? std::to_string(*value) : "null"; }

std::string namesJson(const std::vector<std::string> &names) {
    std::string json;
    for (const std::string &name : names)
        json += (json.empty() ? "" : ",") + jsonString(name);
    return "[" + json + "]";
}

// Every copy of a map as one list: the one the game loads, then the others.
struct CopyView {
    const std::string *source;
    const MapIdentity *identity;
    std::optional<int32_t> width, height;
    std::optional<int> startCount;
    bool loaded;
};

std::vector<CopyView> copiesOf(const MapRecord &map) {
    std::vector<CopyView> copies;
    const bool surveyed = map.surveyed();
    copies.push_back({&map.source, &map.identity, surveyed ? std::optional(map.width) : std::nullopt,
                      surveyed ? std::optional(map.height) : std::nullopt,
                      surveyed ? std::optional(map.startCount) : std::nullopt, true});
    for (const OtherCopy &copy : map.otherCopies)
        copies.push_back({&copy.source, &copy.identity, copy.width, copy.height, copy.startCount, false});
    return copies;
}

} // namespace

int versionCount(const MapRecord &map) {
    std::set<std::pair<std::string, std::string>> known;
    int unknown = 0;
    for (const CopyView &copy : copiesOf(map)) {
        if (copy.identity->known())
            known.emplace(copy.identity->tnt, copy.identity->ota);
        else
            ++unknown;
    }
    return int(known.size()) + unknown;
}

std::string duplicatesJson(const std::vector<MapRecord> &maps) {
    std::string sameName;
    for (const MapRecord &map : maps) {
        if (map.otherCopies.empty())
            continue;
        std::string copies;
        for (const CopyView &copy : copiesOf(map))
            copies += std::string(copies.empty() ? "" : ",") + "{\"archive\":" + jsonString(*copy.source) +
                      ",\"loaded\":" + (copy.loaded ? "true" : "false") + ",\"identity\":" + identityJson(*copy.identity) +
                      ",\"width\":" + numberOrNull(copy.width) + ",\"height\":" + numberOrNull(copy.height) +
                      ",\"starts\":" + numberOrNull(copy.startCount) + "}";
        sameName += std::string(sameName.empty() ? "\n" : ",\n") + "{\"name\":" + jsonString(map.name) +
                    ",\"versions\":" + std::to_string(versionCount(map)) + ",\"copies\":[" + copies + "]}";
    }

    // Contents in the order the maps first show them, each with every copy that holds it.
    struct Holder {
        const std::string *name, *source;
    };
    std::vector<std::string> order;
    std::map<std::string, std::vector<Holder>> holders;
    for (const MapRecord &map : maps)
        for (const CopyView &copy : copiesOf(map)) {
            if (!copy.identity->known())
                continue;
            std::vector<Holder> &held = holders[copy.identity->tnt];
            if (held.empty())
                order.push_back(copy.identity->tnt);
            held.push_back({&map.name, copy.source});
        }
    std::string sameContent;
    for (const std::string &tnt : order) {
        const std::vector<Holder> &held = holders[tnt];
        std::set<std::string> names;
        for (const Holder &holder : held)
            names.insert(lowerAsciiText(*holder.name));
        if (names.size() < 2)
            continue;
        std::string listed;
        for (const Holder &holder : held)
            listed += std::string(listed.empty() ? "" : ",") + "{\"name\":" + jsonString(*holder.name) +
                      ",\"archive\":" + jsonString(*holder.source) + "}";
        sameContent += std::string(sameContent.empty() ? "\n" : ",\n") + "{\"tnt\":" + jsonString(tnt) +
                       ",\"maps\":[" + listed + "]}";
    }
    return "{\"sameName\":[" + sameName + (sameName.empty() ? "" : "\n") + "],\"sameContent\":[" + sameContent +
           (sameContent.empty() ? "" : "\n") + "]}";
}

std::string collectionReportJson(const std::vector<MapRecord> &maps,
                                 const std::vector<std::pair<std::string, std::string>> &unreadableArchives,
                                 const std::vector<std::string> &idleArchives) {
    std::vector<std::string> unreadable, withoutOta, withoutStarts;
    for (const auto &[archive, error] : unreadableArchives)
        unreadable.push_back(archive);
    for (const MapRecord &map : maps) {
        if (map.identity.known() && map.identity.ota.empty())
            withoutOta.push_back(map.name);
        if (map.surveyed() && map.startCount == 0)
            withoutStarts.push_back(map.name);
    }
    return "{\"archivesWithoutMapsOrDefinitions\":" + namesJson(idleArchives) +
           ",\"unreadableArchives\":" + namesJson(unreadable) + ",\"mapsWithoutOta\":" + namesJson(withoutOta) +
           ",\"mapsWithoutStarts\":" + namesJson(withoutStarts) + "}";
}

} // namespace prospectra
