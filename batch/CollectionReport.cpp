/*
 * Turns map records into reports: JSON objects, text lines for the copies of one map, and titled
 * lists of notes. Whatever concerns copies goes through copiesOf, which puts the loaded copy
 * first, so the JSON and the text agree on order and on the number of versions. Copies with the
 * same content are grouped by the tnt part of their identity, in order of first sight. A group is
 * reported when its copies go by at least two names that differ in more than ASCII case.
 */
#include "batch/CollectionReport.h"

#include <map>
#include <set>

#include "base/AsciiCase.h"
#include "surveycore/Totals.h"

namespace prospectra {

namespace {

// An absent value becomes the bare word null and not 0, so a reader can tell a copy without
// figures from one whose count is zero.
std::string numberOrNull(const std::optional<int32_t> &value) { return value ? std::to_string(*value) : "null"; }

// The comma depends on the text gathered so far, so no index is needed, and an empty vector gives
// "[]".
std::string namesJson(const std::vector<std::string> &names) {
    std::string json;
    for (const std::string &name : names)
        json += (json.empty() ? "" : ",") + jsonString(name);
    return "[" + json + "]";
}

// Every copy of a map as one list: the one the game loads, then the others.
struct CopyView {
    // Both pointers are borrowed from the MapRecord, so a view must not outlive the record or a
    // change to its otherCopies.
    const std::string *source;
    const MapIdentity *identity;
    std::optional<int32_t> width, height;
    std::optional<int> startCount;
    bool loaded;
};

std::vector<CopyView> copiesOf(const MapRecord &map) {
    std::vector<CopyView> copies;
    const bool surveyed = map.surveyed();
    // The record's own figures count only once the map is surveyed, and the start count also needs
    // a .ota. Without one it stays empty, so it shows as null in the JSON and is left out of the
    // text, instead of passing for a real count of 0.
    copies.push_back({&map.source, &map.identity, surveyed ? std::optional(map.width) : std::nullopt,
                      surveyed ? std::optional(map.height) : std::nullopt,
                      surveyed && !map.identity.ota.empty() ? std::optional(map.startCount) : std::nullopt, true});
    for (const OtherCopy &copy : map.otherCopies)
        copies.push_back({&copy.source, &copy.identity, copy.width, copy.height, copy.startCount, false});
    return copies;
}

} // namespace

// Known identities fall together by their pair of tnt and ota, while each unknown one counts as a
// version of its own, since nothing shows that it equals another. Copies with (A, X), (A, X), (A,
// Y) and one unknown give 2 + 1 = 3. The result is at least 1, because copiesOf includes the
// loaded copy even when there are no others.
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

// Builds two independent lists: maps that have more than one copy, and contents held under more
// than one name. One map can appear in both. A filled list puts each entry on its own line, and an
// empty one stays "[]".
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
        // These point into the maps argument and not into the temporary vector from copiesOf, so
        // they stay valid after the loop over the copies ends.
        const std::string *name, *source;
    };
    std::vector<std::string> order;
    std::map<std::string, std::vector<Holder>> holders;
    for (const MapRecord &map : maps)
        for (const CopyView &copy : copiesOf(map)) {
            if (!copy.identity->known())
                continue;
            // The look-up creates the list at first sight, so an empty list marks a new tnt, and
            // order receives each value once. Walking the map itself would give the contents
            // sorted by their text instead.
            std::vector<Holder> &held = holders[copy.identity->tnt];
            if (held.empty())
                order.push_back(copy.identity->tnt);
            held.push_back({&map.name, copy.source});
        }
    std::string sameContent;
    for (const std::string &tnt : order) {
        const std::vector<Holder> &held = holders[tnt];
        // Copies of one map share its name and fall together here, so they are left to the
        // sameName list. Names such as Alpha and ALPHA also count as one, while Alpha and Beta
        // make a group.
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

// Of the unreadable archives only the names go in; the error texts appear in collectionNotes.
std::string collectionReportJson(const std::vector<MapRecord> &maps,
                                 const std::vector<std::pair<std::string, std::string>> &unreadableArchives,
                                 const std::vector<std::string> &idleArchives) {
    std::vector<std::string> unreadable, withoutOta, withoutStarts;
    for (const auto &[archive, error] : unreadableArchives)
        unreadable.push_back(archive);
    for (const MapRecord &map : maps) {
        // An unknown identity says nothing about the .ota, so such a map is passed over instead of
        // being listed as lacking one.
        if (map.identity.known() && map.identity.ota.empty())
            withoutOta.push_back(map.name);
        // This reads the record's raw count and not the view from copiesOf, so a surveyed map
        // without a .ota is listed here too when its count is 0.
        if (map.surveyed() && map.startCount == 0)
            withoutStarts.push_back(map.name);
    }
    return "{\"archivesWithoutMapsOrDefinitions\":" + namesJson(idleArchives) +
           ",\"unreadableArchives\":" + namesJson(unreadable) + ",\"mapsWithoutOta\":" + namesJson(withoutOta) +
           ",\"mapsWithoutStarts\":" + namesJson(withoutStarts) + "}";
}

// Gives one line for each copy, such as "a.hpi (loaded): 64 x 32 cells, 4 starts, " and then the
// short form of the identity. Figures the copy lacks are left out, but the identity or the word
// "unreadable" closes every line.
std::vector<std::string> copyLines(const MapRecord &map) {
    std::vector<std::string> lines;
    for (const CopyView &copy : copiesOf(map)) {
        std::string line = *copy.source + (copy.loaded ? " (loaded):" : ":");
        std::string facts;
        // The first fact follows the colon after a space and later ones after a comma, so any of
        // them may be missing without upsetting the line.
        const auto add = [&facts](const std::string &fact) { facts += (facts.empty() ? " " : ", ") + fact; };
        if (copy.width && copy.height)
            add(std::to_string(*copy.width) + " x " + std::to_string(*copy.height) + " cells");
        if (copy.startCount)
            add(std::to_string(*copy.startCount) + (*copy.startCount == 1 ? " start" : " starts"));
        add(copy.identity->known() ? copy.identity->shortForm() : std::string("unreadable"));
        lines.push_back(line + facts);
    }
    return lines;
}

// Repeats the tests of duplicatesJson and collectionReportJson for text output, so a change to a
// test there must be made here too, or the two reports disagree.
std::vector<NoteLines> collectionNotes(const std::vector<MapRecord> &maps,
                                       const std::vector<std::pair<std::string, std::string>> &unreadableArchives,
                                       const std::vector<std::string> &idleArchives) {
    NoteLines sameName{"Maps in several archives", {}}, sameContent{"One map under several names", {}};
    NoteLines withoutOta{"Maps without a .ota", {}}, withoutStarts{"Maps without start positions", {}};
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> holders; // name, archive
    std::vector<std::string> order;
    for (const MapRecord &map : maps) {
        if (!map.otherCopies.empty()) {
            std::string archives;
            for (const CopyView &copy : copiesOf(map))
                archives += (archives.empty() ? "" : ", ") + *copy.source + (copy.loaded ? " (loaded)" : "");
            // Two copies with the same known identity read "1 version in a.hpi (loaded), b.hpi".
            const int versions = versionCount(map);
            sameName.second.push_back(map.name + ": " + std::to_string(versions) +
                                      (versions == 1 ? " version in " : " versions in ") + archives);
        }
        for (const CopyView &copy : copiesOf(map))
            if (copy.identity->known()) {
                std::vector<std::pair<std::string, std::string>> &held = holders[copy.identity->tnt];
                if (held.empty())
                    order.push_back(copy.identity->tnt);
                held.emplace_back(map.name, *copy.source);
            }
        if (map.identity.known() && map.identity.ota.empty())
            withoutOta.second.push_back(map.name);
        if (map.surveyed() && map.startCount == 0)
            withoutStarts.second.push_back(map.name);
    }
    for (const std::string &tnt : order) {
        const std::vector<std::pair<std::string, std::string>> &held = holders[tnt];
        std::set<std::string> names;
        for (const auto &[name, archive] : held)
            names.insert(lowerAsciiText(name));
        if (names.size() < 2)
            continue;
        // The first 12 characters only label the line. The grouping used the whole value, so two
        // contents that begin alike still get separate lines, and substr takes a shorter value as
        // it is.
        std::string line = tnt.substr(0, 12) + ":";
        for (size_t i = 0; i < held.size(); ++i)
            line += (i ? ", " : " ") + held[i].first + " (" + held[i].second + ")";
        sameContent.second.push_back(line);
    }
    NoteLines idle{"Archives without maps or feature definitions", idleArchives};
    NoteLines unreadable{"Archives that cannot be opened", {}};
    for (const auto &[archive, error] : unreadableArchives)
        unreadable.second.push_back(archive + ": " + error);
    std::vector<NoteLines> notes;
    // This list fixes the order in which the notes appear. It holds pointers so that each note can
    // be moved out of its local variable, which is not read afterwards; notes without lines are
    // dropped.
    for (NoteLines *note : {&sameName, &sameContent, &idle, &unreadable, &withoutOta, &withoutStarts})
        if (!note->second.empty())
            notes.push_back(std::move(*note));
    return notes;
}

} // namespace prospectra
