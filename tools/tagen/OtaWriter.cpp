/*
 * Turns a map plan, its facts and its start positions into the text of the map's description file.
 * A small helper collects lines in one string and keeps a running depth that sets their tabs,
 * while the main function opens and closes nested sections around the fields. Each open needs its
 * matching close, since the depth carries over to all later lines.
 */
#include "tagen/OtaWriter.h"

using namespace prospectra;

namespace prospectra {

namespace {

constexpr int pixelsPerCell = 16;

class OtaText {
public:
    explicit OtaText(const std::string &lineEnd) : m_lineEnd(lineEnd) {}

    // The editor indents a section's braces as deep as the fields inside it.
    void open(const std::string &section)
    {
        // The title is written at the current depth and the brace one deeper: at depth 0 the title
        // has no tab, its brace and fields have one.
        line(m_depth, "[" + section + "]");
        line(++m_depth, "{");
    }
    // Writes the brace at the depth of the fields and only then steps back out, so the next
    // section's title lines up with this one's.
    void close() { line(m_depth--, "}"); }
    void field(const std::string &name, const std::string &value) { line(m_depth, name + "=" + value + ";"); }
    void field(const std::string &name, int value) { field(name, std::to_string(value)); }
    const std::string &text() const { return m_text; }

private:
    void line(int depth, const std::string &content)
    {
        // The depth must not be negative here, as the cast would turn it into a huge count.
        m_text.append(size_t(depth), '\t');
        m_text += content;
        m_text += m_lineEnd;
    }

    std::string m_lineEnd;
    std::string m_text;
    int m_depth = 0;
};

} // namespace

std::string mapSizeText(const MapPlan &plan)
{
    // Whole units of 32 cells, so 128 by 96 cells gives "4 x 3"; a remainder is dropped.
    return std::to_string(plan.width / 32) + " x " + std::to_string(plan.height / 32);
}

// Lists the even counts up to the number of starts, then the number itself if odd: 4 gives "2, 4",
// 5 gives "2, 4, 5", and 0 gives an empty text.
std::string playerCounts(int starts)
{
    std::string counts;
    for (int n = 2; n <= starts; n += 2)
        counts += (counts.empty() ? "" : ", ") + std::to_string(n);
    if (starts % 2 == 1)
        counts += (counts.empty() ? "" : ", ") + std::to_string(starts);
    return counts;
}

std::string writeOta(const MapPlan &plan, const OtaFacts &facts, const std::vector<FeaturePlacer::Point> &starts,
                     const std::string &lineEnd)
{
    // Fields in the order the editor writes them; those the demo has no use for keep the editor's defaults.
    OtaText ota(lineEnd);
    ota.open("GlobalHeader");
    ota.field("missionname", plan.name);
    ota.field("missiondescription", mapSizeText(plan) + ". " + facts.description);
    ota.field("planet", facts.planet);
    for (const char *empty : {"missionhint", "brief", "narration", "glamour"})
        ota.field(empty, "");
    ota.field("lineofsight", 1);
    ota.field("mapping", 1);
    ota.field("tidalstrength", facts.tidalStrength);
    ota.field("solarstrength", facts.solarStrength);
    ota.field("lavaworld", facts.lavaWorld ? 1 : 0);
    ota.field("killmul", 50);
    ota.field("timemul", 0);
    ota.field("minwindspeed", facts.minWindSpeed);
    ota.field("maxwindspeed", facts.maxWindSpeed);
    ota.field("gravity", facts.gravity);
    ota.field("maxunits", facts.maxUnits);
    // Derived from the damage, so that flag and amount agree.
    ota.field("waterdoesdamage", facts.waterDamage > 0 ? 1 : 0);
    ota.field("waterdamage", facts.waterDamage);
    ota.field("numplayers", playerCounts(int(starts.size())));
    ota.field("size", mapSizeText(plan));
    // Exactly 256 x 256 cells still counts as small; 384 x 256 does not.
    ota.field("memory", plan.width * plan.height > 256 * 256 ? "64 mb" : "32 mb");
    ota.field("useonlyunits", "");
    ota.field("SCHEMACOUNT", 1);
    ota.open("Schema 0");
    ota.field("Type", "Network 1");
    ota.field("aiprofile", "DEFAULT");
    ota.field("SurfaceMetal", 3);
    ota.field("MohoMetal", 30);
    for (const char *resource : {"HumanMetal", "ComputerMetal", "HumanEnergy", "ComputerEnergy"})
        ota.field(resource, 1000);
    ota.field("MeteorWeapon", "");
    for (const char *meteor : {"MeteorRadius", "MeteorDensity", "MeteorDuration", "MeteorInterval"})
        ota.field(meteor, 0);
    ota.open("specials");
    for (size_t s = 0; s < starts.size(); ++s) {
        ota.open("special" + std::to_string(s));
        // Sections count from 0 but positions from 1, so special0 holds StartPos1.
        ota.field("specialwhat", "StartPos" + std::to_string(s + 1));
        // Pixels; the centre of the cell, so that the position reads back as that cell.
        ota.field("XPos", starts[s].x * pixelsPerCell + pixelsPerCell / 2);
        // The cell's y becomes the Z axis: cell 3 gives 3 * 16 + 8 = 56, and 56 / 16 is 3 again.
        ota.field("ZPos", starts[s].y * pixelsPerCell + pixelsPerCell / 2);
        ota.close();
    }
    ota.close();
    ota.close();
    ota.close();
    return ota.text();
}

} // namespace prospectra
