#include "console/Catalogue.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "archives/Platform.h"
#include "console/ConsoleOutput.h"
#include "console/xGeneral.h"
#include "tdf/TDFParser.h"

namespace {

// Of the .gp3 archives only this one holds definitions the game itself uses; it comes last so it wins.
const char *const kCataloguePatterns[] = {"*.ufo", "*.hpi", "*.ccx", "*.gpf", "rev31.gp3"};

// The game nests "features" three levels deep; a library that let a directory list itself (or an entry
// with an empty name) must not make the walk recurse without end.
constexpr int kMaxDirectoryDepth = 64;

// More reading threads gain little: the loading thread enters every definition alone.
constexpr std::size_t kMaxWorkers = 3;

// Gives a library resource back on every way out, errors included.
template <typename Release> class Guard {
public:
    explicit Guard(Release release) : m_release(release) {}
    ~Guard() { m_release(); }
    Guard(const Guard &) = delete;
    Guard &operator=(const Guard &) = delete;

private:
    Release m_release;
};

// One definition file of an archive: read on whichever thread takes it, entered by the loading thread.
struct FileJob {
    std::string path;
    FeatureFileReading reading;
    bool unreadable = false;
    std::exception_ptr failure; // out of memory while reading
    std::atomic<bool> done{false};
};

// The files of one archive. The records stay from archive to archive, and their memory with them: giving
// it back to the system after each archive and taking it again would cost a page fault per page.
class FileList {
public:
    void clear() { m_count = 0; }
    void add(std::string &&path) {
        if (m_count == m_jobs.size())
            m_jobs.emplace_back();
        FileJob &job = m_jobs[m_count++];
        job.path = std::move(path);
        job.unreadable = false;
        job.failure = nullptr;
        job.done.store(false, std::memory_order_relaxed);
    }
    std::size_t size() const { return m_count; }
    FileJob &operator[](std::size_t index) { return m_jobs[index]; }

private:
    std::deque<FileJob> m_jobs;
    std::size_t m_count = 0;
};

// The definition files of one archive, read on several threads and entered in their listed order, so that
// the database, the count and the first error are those of reading them one after the other. Inflating and
// scanning are most of the loading time, and every file can be read on its own.
class FileBatch {
public:
    FileBatch(HPI &hpi, uint32_t archive, const FeatureFilter &filter, bool debug, FileList &jobs)
        : m_hpi(hpi), m_archive(archive), m_filter(filter), m_debug(debug), m_jobs(jobs) {}
    ~FileBatch() { stopWorkers(); }
    FileBatch(const FileBatch &) = delete;
    FileBatch &operator=(const FileBatch &) = delete;

    void startWorkers(unsigned count) {
        for (unsigned i = 0; i < count; ++i)
            m_workers.emplace_back([this] {
                while (takeAndRead()) {
                }
            });
    }

    // Waits for the next file in order, reading files itself meanwhile.
    FileJob &next(std::size_t index) {
        FileJob &job = m_jobs[index];
        while (!job.done.load(std::memory_order_acquire)) {
            if (takeAndRead())
                continue;
            std::unique_lock lock(m_mutex);
            m_finished.wait(lock, [&] { return job.done.load(std::memory_order_acquire); });
        }
        return job;
    }

    // No file is taken any more; returns once every worker has finished the file in its hands.
    void stopWorkers() {
        m_next.store(m_jobs.size());
        for (std::thread &worker : m_workers)
            worker.join();
        m_workers.clear();
    }

private:
    bool takeAndRead() {
        const std::size_t index = m_next.fetch_add(1);
        if (index >= m_jobs.size())
            return false;
        FileJob &job = m_jobs[index];
        try {
            read(job);
        } catch (...) {
            job.failure = std::current_exception();
        }
        {
            std::lock_guard lock(m_mutex);
            job.done.store(true, std::memory_order_release);
        }
        m_finished.notify_all();
        return true;
    }

    void read(FileJob &job) {
        char *bytes = m_hpi.HPIOpenFile(m_archive, job.path.c_str());
        if (!bytes) {
            job.unreadable = true;
            return;
        }
        Guard closeFile([&] { m_hpi.HPICloseFile(bytes); });
        // The library ends the block with a zero byte; the text ends at the first one.
        readFeatureFile(std::string_view(bytes), m_filter, m_debug, job.reading);
    }

    HPI &m_hpi;
    uint32_t m_archive;
    const FeatureFilter &m_filter;
    bool m_debug;
    FileList &m_jobs;
    std::atomic<std::size_t> m_next{0};
    std::mutex m_mutex;
    std::condition_variable m_finished;
    std::vector<std::thread> m_workers;
};

// Threads besides the loading one that read definition files; none with debug on, whose lines come from
// the reading of each file in turn.
unsigned workerCount(bool debug, std::size_t files) {
    if (debug || files < 2)
        return 0;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<std::size_t>({cores - 1, kMaxWorkers, files - 1}));
}

class CatalogueLoader {
public:
    CatalogueLoader(HPI &hpi, const RunSettings &settings, FeatureFilter &filter, FeatureDatabase &database)
        : m_hpi(hpi), m_debug(settings.debug), m_filter(filter), m_database(database) {}

    void loadArchive(const std::string &nativePath, const std::string &shownPath);

private:
    void listDirectory(uint32_t archive, const std::string &dir, int depth, FileList &jobs);
    void loadFiles(uint32_t archive, FileList &jobs);

    HPI &m_hpi;
    bool m_debug;
    FeatureFilter &m_filter;
    FeatureDatabase &m_database;
    FileList m_jobs;
};

void CatalogueLoader::loadArchive(const std::string &nativePath, const std::string &shownPath) {
    if (m_debug)
        outLine("Examining archive " + shownPath);
    uint32_t archive = m_hpi.HPIOpen(nativePath.c_str());
    if (archive == 0)
        throw xGeneral(shownPath, "Unable to open HPI Archive");
    Guard closeArchive([&] { m_hpi.HPIClose(archive); });
    // The files the walk found before it failed are loaded before its error is raised.
    m_jobs.clear();
    std::exception_ptr walkFailure;
    try {
        listDirectory(archive, "features", 0, m_jobs);
    } catch (const xGeneral &) {
        walkFailure = std::current_exception();
    }
    loadFiles(archive, m_jobs);
    if (walkFailure)
        std::rethrow_exception(walkFailure);
}

// Depth first: a subdirectory's whole tree comes before the next entry.
void CatalogueLoader::listDirectory(uint32_t archive, const std::string &dir, int depth,
                                    FileList &jobs) {
    if (depth > kMaxDirectoryDepth)
        throw xGeneral(dir, "Directory nesting too deep");
    char name[HPI_MAX_NAME] = {};
    int32_t type = 0, size = 0;
    int32_t next = m_hpi.HPIDir(archive, 0, dir.c_str(), name, &type, &size);
    while (next != 0) {
        name[HPI_MAX_NAME - 1] = '\0';
        std::string child = dir + "\\" + name;
        if (type != 0)
            listDirectory(archive, child, depth + 1, jobs);
        else
            jobs.add(std::move(child));
        next = m_hpi.HPIDir(archive, next, dir.c_str(), name, &type, &size);
    }
}

void CatalogueLoader::loadFiles(uint32_t archive, FileList &jobs) {
    FileBatch batch(m_hpi, archive, m_filter, m_debug, jobs);
    batch.startWorkers(workerCount(m_debug, jobs.size()));
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (m_debug)
            outLine("Loading Features from " + jobs[i].path);
        FileJob &job = batch.next(i);
        const FeatureFileReading &reading = job.reading;
        if (job.failure || job.unreadable || reading.failed || !reading.fatalError.empty())
            batch.stopWorkers(); // nothing runs on while the error ends the load, or the process
        if (job.failure)
            std::rethrow_exception(job.failure);
        if (job.unreadable)
            throw xGeneral(job.path, "Unable to load file from HPI archive");
        try {
            enterFeatureFile(reading, m_database, m_filter);
        } catch (const xGeneral &) {
            throw xGeneral(job.path, "Parse failure");
        }
    }
}

} // namespace

void loadFeatureCatalogue(HPI &hpi, const RunSettings &settings, FeatureFilter &filter,
                          FeatureDatabase &database) {
    try {
        char directory[HPI_MAX_NAME] = {};
        hpi.GetTADirectory(directory);
        directory[HPI_MAX_NAME - 1] = '\0';
        // Always appended, even after a trailing separator, as the messages show it.
        std::string gameDir = std::string(directory) + "\\";
        CatalogueLoader loader(hpi, settings, filter, database);
        for (const char *pattern : kCataloguePatterns)
            for (const platform::FoundFile &archive : platform::listFiles(gameDir, pattern))
                loader.loadArchive(archive.nativePath, gameDir + archive.name);
    } catch (const std::bad_alloc &) {
        throw xGeneral("Out of memory");
    }
}
