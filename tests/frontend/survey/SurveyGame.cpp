/*
 * Builds a game directory as two archives: the definition files rendered from a feature catalogue,
 * then one generated map per name, with features placed from that same catalogue. All seeds are
 * fixed.
 */
#include "SurveyGame.h"

#include "tagen/ArchivePacker.h"
#include "tagen/Archives.h"
#include "tagen/FeatureCatalogue.h"
#include "tagen/FeaturePlacer.h"
#include "tagen/HeightField.h"
#include "tagen/DemoMapFile.h"

#include "hpiutil/hpiutil.h"

#include <QFile>

#include <stdexcept>

using namespace prospectra;

bool BuildSurveyGame(const QString &folder, const QStringList &mapNames) {
    const std::filesystem::path root(QFile::encodeName(folder).toStdString());
    try {
        prospectra::FeatureCatalogue catalogue;
        prospectra::ArchivePacker features(root / "features.hpi", HPI_METHOD_ZLIB);
        for (const auto &file : catalogue.files()) {
            if (file.archive == prospectra::ignoredArchive)
                continue;
            // Each file gets a fresh generator with the same seed, so its random draws don't
            // depend on the files rendered before it.
            const std::string text = prospectra::renderDefinitionFile(file, prospectra::Random(7));
            features.add(file.path, {text.begin(), text.end()});
        }
        features.write();
        prospectra::ArchivePacker maps(root / "maps.hpi", HPI_METHOD_ZLIB);
        uint64_t seed = 1;
        for (const QString &name : mapNames) {
            const prospectra::MapPlan plan{name.toStdString(), 64, 64, prospectra::World::Green, 0.3, 1, 2, "maps.hpi"};
            // The seed is raised before use: three names get 2, 3 and 4. Reordering the names
            // therefore changes their maps.
            const prospectra::Random random(++seed);
            const prospectra::HeightField terrain(plan, random.fork(1));
            prospectra::FeaturePlacer placer(terrain, catalogue, plan.world, random.fork(2));
            maps.add("maps\\" + plan.name + ".tnt", prospectra::writeTnt(terrain, placer.place(plan.starts), seed));
        }
        maps.write();
    } catch (const std::exception &) {
        // Archives already written stay in the folder.
        return false;
    }
    return true;
}
