/*
 * Builds the JSON text of map records by joining strings in a fixed member order, and lists the
 * file names a record holds. A map's object takes in its terrain and survey texts as they stand,
 * so these must already be valid JSON when mapJson runs; names, archives and errors are quoted by
 * jsonString instead. mapsJson joins the map objects and adds the unreadable archives, the
 * duplicates and the collection's report.
 */
#include "batch/MapRecord.h"

#include <cstdio>

#include "batch/CollectionReport.h"
#include "maps/MapFactTable.h"
#include "surveycore/Totals.h"

namespace prospectra {

namespace {

std::string stringOrNull(const std::string &text, bool present) { return present ? jsonString(text) : "null"; }

std::string numberOrNull(const std::optional<int32_t> &value) { return value ? std::to_string(*value) : "null"; }

// A fact the map lacks is still written, as null, so the object has the same keys for every map. A
// length above 1 means that a member already follows the opening brace and a comma is due.
std::string factsJson(const MapFacts &facts) {
    std::string json = "{";
    for (const MapFactField &field : mapFactFields()) {
        const std::optional<std::string> &value = facts.*field.member;
        json += (json.size() > 1 ? ",\"" : "\"") + std::string(field.jsonKey) +
                "\":" + stringOrNull(value.value_or(""), value.has_value());
    }
    return json + "}";
}

} // namespace

std::vector<std::string> MapRecord::files() const {
    std::vector<std::string> names;
    // A name that is still empty is left out, so the list can be shorter than three.
    for (const std::string *name : {&tga, &png, &thumbnail})
        if (!name->empty())
            names.push_back(*name);
    return names;
}

std::string terrainJson(const MapLand *land) {
    GroundFacts facts;
    std::optional<int32_t> islands, onWater;
    if (land) {
        facts = groundFacts(land->ground);
        islands = land->islandStarts();
        // Without a known sea level the count stays null, which a reader can tell from 0 starts on
        // water.
        if (land->ground.seaLevelKnown())
            onWater = land->startsOnWater();
    }
    std::string share = "null";
    if (facts.waterShare) {
        char text[32];
        // One decimal: 12.34 is written as 12.3, and the gallery entry, which reads the share back
        // from this text, gets no finer figure.
        std::snprintf(text, sizeof text, "%.1f", *facts.waterShare);
        share = text;
    }
    return "{\"seaLevel\":" + numberOrNull(facts.seaLevel) + ",\"minHeight\":" + numberOrNull(facts.minHeight) +
           ",\"maxHeight\":" + numberOrNull(facts.maxHeight) + ",\"waterShare\":" + share +
           ",\"islandStarts\":" + numberOrNull(islands) + ",\"startsOnWater\":" + numberOrNull(onWater) + "}";
}

// The plain figures are those of the first land. From two lands on, a list gives the island starts
// by move class, the first land's included.
std::string terrainJson(const std::vector<const MapLand *> &lands) {
    std::string json = terrainJson(lands.empty() ? nullptr : lands.front());
    if (lands.size() < 2)
        return json;
    std::string classes;
    for (const MapLand *land : lands)
        classes += (classes.empty() ? "{" : ",{") + std::string("\"moveClass\":") +
                   (land->moveClass ? jsonString(*land->moveClass) : std::string("null")) +
                   ",\"islandStarts\":" + numberOrNull(land->islandStarts()) + "}";
    // Takes off the closing brace, so that the list goes in as one more member before the object
    // is closed again.
    json.pop_back();
    return json + ",\"islandStartsByClass\":[" + classes + "]}";
}

std::string identityJson(const MapIdentity &identity) {
    if (!identity.known())
        return "null";
    return "{\"short\":" + jsonString(identity.shortForm()) + ",\"tnt\":" + jsonString(identity.tnt) +
           ",\"ota\":" + stringOrNull(identity.ota, !identity.ota.empty()) + "}";
}

// A surveyed map has its size, files and facts and a null error; any other has these null and its
// error given. An empty terrain text becomes null, as nothing after the colon would break the
// JSON.
std::string mapJson(const MapRecord &map) {
    const bool ok = map.surveyed();
    std::string surveys;
    for (const SurveyFigures &survey : map.surveys)
        surveys += (surveys.empty() ? "" : ",") + survey.totalsJson;
    return "{\"number\":" + std::to_string(map.number) + ",\"name\":" + jsonString(map.name) +
           ",\"archive\":" + jsonString(map.source) + ",\"identity\":" + identityJson(map.identity) +
           ",\"width\":" + (ok ? std::to_string(map.width) : "null") +
           ",\"height\":" + (ok ? std::to_string(map.height) : "null") +
           ",\"tga\":" + stringOrNull(map.tga, ok) + ",\"png\":" + stringOrNull(map.png, ok) +
           ",\"thumbnail\":" + stringOrNull(map.thumbnail, ok) + ",\"facts\":" + (ok ? factsJson(map.facts) : "null") +
           ",\"terrain\":" + (ok && !map.terrainJson.empty() ? map.terrainJson : "null") +
           ",\"surveys\":[" + surveys + "],\"error\":" + stringOrNull(map.error, !ok) + "}";
}

std::string mapsJson(const std::vector<MapRecord> &maps,
                     const std::vector<std::pair<std::string, std::string>> &unreadableArchives,
                     const std::vector<std::string> &idleArchives) {
    std::string json = "{\"maps\":[";
    for (size_t i = 0; i < maps.size(); ++i)
        json += (i ? ",\n" : "\n") + mapJson(maps[i]);
    json += "\n],\"unreadableArchives\":[";
    for (size_t i = 0; i < unreadableArchives.size(); ++i)
        json += std::string(i ? ",\n" : "\n") + "{\"archive\":" + jsonString(unreadableArchives[i].first) +
                ",\"error\":" + jsonString(unreadableArchives[i].second) + "}";
    json += unreadableArchives.empty() ? "]" : "\n]";
    return json + ",\"duplicates\":" + duplicatesJson(maps) +
           ",\n\"report\":" + collectionReportJson(maps, unreadableArchives, idleArchives) + "}\n";
}

} // namespace prospectra
