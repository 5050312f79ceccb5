#include "console/Catalogue.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "archives/Platform.h"
#include "console/ConsoleOutput.h"
#include "base/xGeneral.h"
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

// One definition file: read on whichever thread takes it, entered by the loading thread.
struct FileJob {
    uint32_t archive = 0;
    std::string path;
    FeatureFileReading reading;
    bool unreadable = false;
    std::exception_ptr failure; // out of memory while reading
    std::atomic<bool> done{false};
};

// The definition files of every archive in loading order. The loading thread lists them and enters each
// one's definitions in that order, so that the database, the count and the first error are those of
// reading them one after the other; reading them (inflating and scanning, most of the loading time) is
// shared with worker threads, which take the files in order as they are listed.
class FileQueue {
public:
    FileQueue(HPI &hpi, const FeatureFilter &filter, bool debug) : m_hpi(hpi), m_filter(filter), m_debug(debug) {}
    ~FileQueue() { stopWorkers(); }
    FileQueue(const FileQueue &) = delete;
    FileQueue &operator=(const FileQueue &) = delete;

    // As many as the system gives, up to `count`: the loading thread reads whatever no worker takes.
    void startWorkers(unsigned count) {
        try {
            for (unsigned i = 0; i < count; ++i)
                m_workers.emplace_back([this] {
                    while (FileJob *job = take(true))
                        read(*job);
                });
        } catch (const std::system_error &) {
        }
    }

    // At most `capacity` files are listed and not yet entered: their records are used again.
    static constexpr std::size_t capacity = 256;

    void add(uint32_t archive, std::string &&path) {
        {
            std::lock_guard lock(m_mutex);
            FileJob &job = m_jobs[m_listed % capacity];
            job.archive = archive;
            job.path = std::move(path);
            job.unreadable = false;
            job.failure = nullptr;
            job.done.store(false, std::memory_order_relaxed);
            ++m_listed;
        }
        m_listedMore.notify_one();
    }

    std::size_t listed() const { return m_listed; } // the loading thread's view, which alone adds
    bool isDone(std::size_t index) const { return m_jobs[index % capacity].done.load(std::memory_order_acquire); }

    // Waits until the file is read, reading listed files itself meanwhile.
    FileJob &waitFor(std::size_t index) {
        FileJob &job = m_jobs[index % capacity];
        while (!job.done.load(std::memory_order_acquire)) {
            if (FileJob *other = take(false))
                read(*other);
            else
                job.done.wait(false, std::memory_order_acquire);
        }
        return job;
    }

    // No file is taken any more; returns once every worker has finished the file in its hands.
    void stopWorkers() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_listedMore.notify_all();
        for (std::thread &worker : m_workers)
            worker.join();
        m_workers.clear();
    }

private:
    // The next listed file nobody has taken; workers wait for one to be listed, the loading thread not.
    FileJob *take(bool wait) {
        std::unique_lock lock(m_mutex);
        if (wait)
            m_listedMore.wait(lock, [this] { return m_stopping || m_taken < m_listed; });
        if (m_stopping || m_taken == m_listed)
            return nullptr;
        return &m_jobs[m_taken++ % capacity];
    }

    void read(FileJob &job) {
        try {
            char *bytes = m_hpi.HPIOpenFile(job.archive, job.path.c_str());
            if (!bytes) {
                job.unreadable = true;
            } else {
                Guard closeFile([&] { m_hpi.HPICloseFile(bytes); });
                // The library ends the block with a zero byte; the text ends at the first one.
                readFeatureFile(std::string_view(bytes), m_filter, m_debug, job.reading);
            }
        } catch (...) {
            job.failure = std::current_exception();
        }
        job.done.store(true, std::memory_order_release);
        job.done.notify_one();
    }

    HPI &m_hpi;
    const FeatureFilter &m_filter;
    bool m_debug;
    std::mutex m_mutex;
    std::condition_variable m_listedMore;
    std::unique_ptr<FileJob[]> m_jobs = std::make_unique<FileJob[]>(capacity);
    std::size_t m_listed = 0;
    std::size_t m_taken = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

// Threads besides the loading one that read definition files; none with debug on, whose lines come from
// the reading of each file in turn.
unsigned workerCount(bool debug) {
    if (debug)
        return 0;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return static_cast<unsigned>(std::min<std::size_t>(cores - 1, kMaxWorkers));
}

class CatalogueLoader {
public:
    CatalogueLoader(HPI &hpi, const RunSettings &settings, FeatureFilter &filter, FeatureDatabase &database)
        : m_hpi(hpi), m_debug(settings.debug), m_filter(filter), m_database(database),
          m_files(hpi, filter, settings.debug) {
        m_files.startWorkers(workerCount(m_debug));
    }
    ~CatalogueLoader();
    CatalogueLoader(const CatalogueLoader &) = delete;
    CatalogueLoader &operator=(const CatalogueLoader &) = delete;

    void loadArchive(const std::string &nativePath, const std::string &shownPath);
    // Enters every file listed so far.
    void finish() { enterFiles(m_files.listed(), true); }

private:
    struct OpenArchive {
        uint32_t handle;
        std::size_t filesEnd; // the files listed from it end before this one
    };

    void listDirectory(uint32_t archive, const std::string &dir, int depth);
    void enterFiles(std::size_t end, bool wait);
    void enterFile(FileJob &job);
    void closeArchivesBefore(std::size_t file);

    HPI &m_hpi;
    bool m_debug;
    FeatureFilter &m_filter;
    FeatureDatabase &m_database;
    FileQueue m_files;
    std::size_t m_entered = 0;
    std::deque<OpenArchive> m_open; // archives whose files are not all entered, in loading order
};

// On every way out the workers stop before the archives they read from are closed.
CatalogueLoader::~CatalogueLoader() {
    m_files.stopWorkers();
    for (const OpenArchive &archive : m_open)
        m_hpi.HPIClose(archive.handle);
}

void CatalogueLoader::loadArchive(const std::string &nativePath, const std::string &shownPath) {
    if (m_debug)
        outLine("Examining archive " + shownPath);
    uint32_t archive = m_hpi.HPIOpen(nativePath.c_str());
    if (archive == 0) {
        finish(); // the files of earlier archives come first, their errors too
        throw xGeneral(shownPath, "Unable to open HPI Archive");
    }
    m_open.push_back({archive, std::numeric_limits<std::size_t>::max()});
    listDirectory(archive, "features", 0);
    m_open.back().filesEnd = m_files.listed();
    closeArchivesBefore(m_entered);
}

// Depth first: a subdirectory's whole tree comes before the next entry. With debug on each file is entered
// as soon as it is listed, so that its lines come in the order of the walk; otherwise files are entered as
// they are ready, while the walk goes on.
void CatalogueLoader::listDirectory(uint32_t archive, const std::string &dir, int depth) {
    if (depth > kMaxDirectoryDepth) {
        finish(); // the files the walk found before come first
        throw xGeneral(dir, "Directory nesting too deep");
    }
    char name[HPI_MAX_NAME] = {};
    int32_t type = 0, size = 0;
    int32_t next = m_hpi.HPIDir(archive, 0, dir.c_str(), name, &type, &size);
    while (next != 0) {
        name[HPI_MAX_NAME - 1] = '\0';
        std::string child = dir + "\\" + name;
        if (type != 0) {
            listDirectory(archive, child, depth + 1);
        } else {
            if (m_files.listed() - m_entered == FileQueue::capacity)
                enterFiles(m_entered + 1, true);
            m_files.add(archive, std::move(child));
            enterFiles(m_files.listed(), m_debug);
        }
        next = m_hpi.HPIDir(archive, next, dir.c_str(), name, &type, &size);
    }
}

// Enters the files up to `end` in order; without `wait` only as far as they are read already.
void CatalogueLoader::enterFiles(std::size_t end, bool wait) {
    while (m_entered < end) {
        if (!wait && !m_files.isDone(m_entered))
            return;
        FileJob &job = m_files.waitFor(m_entered);
        if (m_debug)
            outLine("Loading Features from " + job.path);
        enterFile(job);
        ++m_entered;
        closeArchivesBefore(m_entered);
    }
}

void CatalogueLoader::enterFile(FileJob &job) {
    const FeatureFileReading &reading = job.reading;
    if (job.failure || job.unreadable || reading.failed || !reading.fatalError.empty())
        m_files.stopWorkers(); // nothing runs on while the error ends the load, or the process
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

// Archives are closed in loading order once every file listed from them is entered.
void CatalogueLoader::closeArchivesBefore(std::size_t file) {
    while (!m_open.empty() && m_open.front().filesEnd <= file) {
        m_hpi.HPIClose(m_open.front().handle);
        m_open.pop_front();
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
        loader.finish();
    } catch (const std::bad_alloc &) {
        throw xGeneral("Out of memory");
    }
}
