/*
 * Holds a texture's pixels, either made in code or decoded on demand from one of several scaled
 * files. A request for pixels picks the set nearest the output scale, takes over a matching
 * prefetched decode or reads the file, and stores the result through keep and hold. decodeEach
 * instead passes decoded images straight to the caller's function and stores only failures. Worker
 * threads leave the texture's own state alone: it changes on the calling thread, before they start
 * or after they are joined.
 */
#include "engine/render/Texture.h"

#include "engine/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Png.h"
#include "engine/io/Resources.h"
#include "engine/render/ArtScale.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

// A browser build without threads decodes everything on the frame loop.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool HasThreads = false;
#else
constexpr bool HasThreads = true;
#endif

// Each decode holds about three copies of its image at its peak, so only a few at once.
constexpr std::size_t MostAtOnce = 4;

std::size_t decodingThreads(std::size_t files) {
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1. Ten files
    // on eight cores get 4 threads, on two cores 2; no files get none.
    return std::min({files, MostAtOnce, std::max<std::size_t>(1, std::thread::hardware_concurrency())});
}

} // namespace

Texture::Texture(Image image) : size{image.width, image.height} {
    hold(std::move(image));
}

Texture::Texture(std::vector<ScaledFile> files, Size known) : sets(std::move(files)), size(known) {}

std::shared_ptr<Texture> Texture::fromImage(Image image) {
    return std::make_shared<Texture>(std::move(image));
}

std::shared_ptr<Texture> Texture::fromFile(std::filesystem::path file, int width, int height) {
    return fromFiles({{1, std::move(file), width, height}});
}

std::shared_ptr<Texture> Texture::fromFiles(std::vector<ScaledFile> sets) {
    // The first set fixes width() and height() for good, whichever set is decoded later, so layout
    // does not shift with the output scale.
    const Size known = sets.empty() ? Size{} : Size{sets.front().width, sets.front().height};
    return std::shared_ptr<Texture>(new Texture(std::move(sets), known));
}

std::shared_ptr<Texture> Texture::resource(std::string_view name) {
    // Weak entries let an image go with its last user; the next request finds a dead entry, loads
    // again and overwrites it.
    static std::map<std::string, std::weak_ptr<Texture>, std::less<>> loaded;
    if (auto it = loaded.find(name); it != loaded.end()) {
        if (auto shared = it->second.lock()) {
            return shared;
        }
    }
    auto image = Resources::image(name);
    if (!image) {
        Log::write("texture resource not found: " + std::string(name));
        return nullptr;
    }
    auto texture = fromImage(std::move(*image));
    loaded.insert_or_assign(std::string(name), texture);
    return texture;
}

// One decodeEach in its three steps: the files still to decode, their decoding on a few threads
// (each image handed to `use` there), and the hand-over of the decoded ones to `finished` on the
// calling thread in the order they come.
class Texture::DecodeRun {
  public:
    // pending must be declared before undone, which is initialised from its size. The two
    // functions are held by reference and have to outlive the run.
    DecodeRun(std::span<const Texture* const> all, float outputScale, const DecodedUse& onDecoded,
              const Finished& onFinished)
        : textures(all), use(onDecoded), finished(onFinished), pending(filesToDecode(all, outputScale)),
          undone(pending.size()) {}

    void decodeAndHandOver() {
        // With a `finished`, this thread hands the sets over rather than decoding them.
        const bool handsOver = finished && HasThreads;
        const std::size_t helpers = decodingThreads(pending.size());
        std::vector<std::thread> threads;
        // Starting at 1 counts the calling thread as one of the helpers: with four, three threads
        // are started and this one decodes too. When it hands over instead, all four are started.
        for (std::size_t i = handsOver ? 0 : 1; HasThreads && i < helpers; ++i) {
            threads.emplace_back([this] { decodeUntilNoneLeft(); });
        }
        if (handsOver) {
            handOverFinished();
        } else {
            decodeUntilNoneLeft();
            if (finished) {
                // Nothing is left to decode on this path without threads, so the first batch holds
                // every decoded index and the loop ends after it.
                handOverFinished();
            }
        }
        // Joining comes before keepFailures, which reads the failed flags the workers wrote.
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

    // A file that cannot be read is not read again.
    void keepFailures() const {
        for (const Pending& p : pending) {
            if (p.failed) {
                textures[p.index]->keep(*p.set, std::nullopt);
            }
        }
    }

  private:
    struct Pending {
        std::size_t index;
        const ScaledFile* set;
        std::unique_ptr<Prefetched> ahead;
        bool failed = false;
    };

    // One entry per texture, for those whose set is not in memory yet.
    static std::vector<Pending> filesToDecode(std::span<const Texture* const> textures, float outputScale) {
        std::vector<Pending> pending;
        for (std::size_t i = 0; i < textures.size(); ++i) {
            const Texture* texture = textures[i];
            const ScaledFile* set = texture->setNear(outputScale);
            const auto same = [&](const Pending& p) { return textures[p.index] == texture; };
            // A texture listed twice is decoded once, and `use` gets only its first index.
            if (texture->waitsForFile(set) && std::none_of(pending.begin(), pending.end(), same)) {
                pending.push_back({i, set, texture->takePrefetched(set)});
            }
        }
        return pending;
    }

    void decodeUntilNoneLeft() {
        // The atomic counter gives each entry to exactly one thread, so an entry's fields need no
        // lock. `use` runs outside the lock and may be running on several threads at once.
        for (std::size_t i = next++; i < pending.size(); i = next++) {
            std::optional<Image> image = decoded(*pending[i].set, std::move(pending[i].ahead));
            if (image) {
                use(pending[i].index, std::move(*image));
            } else {
                pending[i].failed = true;
            }
            const std::lock_guard<std::mutex> hold(lock);
            if (image && finished) {
                done.push_back(pending[i].index);
            }
            // Failures count down too, or handOverFinished would wait forever. Sharing one lock
            // with the push means that whoever sees undone at 0 also sees the last index in done.
            --undone;
            changed.notify_one();
        }
    }

    // Until every file is done.
    void handOverFinished() {
        std::unique_lock<std::mutex> hold(lock);
        while (true) {
            changed.wait(hold, [&] { return !done.empty() || undone == 0; });
            const std::vector<std::size_t> batch = std::exchange(done, {});
            // Read under the same lock that emptied done: if it is 0 here, no further index can
            // arrive after this batch. The lock is then released so that workers can report while
            // `finished` runs.
            const bool last = undone == 0;
            hold.unlock();
            for (std::size_t index : batch) {
                finished(index);
            }
            if (last) {
                return;
            }
            hold.lock();
        }
    }

    std::span<const Texture* const> textures;
    const DecodedUse& use;
    const Finished& finished;
    std::vector<Pending> pending;
    std::atomic<std::size_t> next{0};
    // Indices handed to `use` whose `finished` is still to come, and the files not done yet.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::size_t> done;
    std::size_t undone;
};

void Texture::decodeEach(std::span<const Texture* const> textures, float outputScale, const DecodedUse& use,
                         const Finished& finished) {
    DecodeRun run(textures, outputScale, use, finished);
    run.decodeAndHandOver();
    run.keepFailures();
}

// The result points into sets, so it holds only until setImage clears them.
const ScaledFile* Texture::setNear(float outputScale) const {
    if (sets.empty()) {
        return nullptr;
    }
    std::vector<int> scales;
    for (const ScaledFile& set : sets) {
        scales.push_back(set.scale);
    }
    const int chosen = nearestArtScale(outputScale, scales);
    const auto found = std::find_if(sets.begin(), sets.end(),
                                    [chosen](const ScaledFile& set) { return set.scale == chosen; });
    return found == sets.end() ? &sets.front() : &*found;
}

const Image& Texture::imageNear(float outputScale) const {
    const ScaledFile* set = setNear(outputScale);
    // Pixels of another set are replaced here, so the returned reference is good only until the
    // next change of the pixels. After a failure no set is read again, and releasePixels may have
    // dropped the empty image, which is then put back.
    if (waitsForFile(set)) {
        keep(*set, decoded(*set, takePrefetched(set)));
    } else if (!pixels) {
        hold(Image{}); // a file that failed before
    }
    return *pixels;
}

const ScaledFile* Texture::fileToRead(float outputScale) const {
    const ScaledFile* set = setNear(outputScale);
    return waitsForFile(set) ? set : nullptr;
}

int Texture::scaleNear(float outputScale) const {
    const ScaledFile* set = setNear(outputScale);
    return set ? set->scale : 1;
}

int Texture::widthNear(float outputScale) const {
    const ScaledFile* set = setNear(outputScale);
    return set ? set->width : size.width;
}

int Texture::heightNear(float outputScale) const {
    const ScaledFile* set = setNear(outputScale);
    return set ? set->height : size.height;
}

std::optional<Image> Texture::decodeFile(const ScaledFile& set) {
    const auto bytes = Files::readBytes(set.file);
    auto image = bytes ? Png::decode(*bytes) : std::nullopt;
    // The listed size was already given out by widthNear and heightNear, so a file of another size
    // counts as unreadable.
    if (!image || image->width != set.width || image->height != set.height) {
        return std::nullopt;
    }
    return image;
}

void Texture::keep(const ScaledFile& set, std::optional<Image> decoded) const {
    if (!decoded && !unreadable) {
        Log::write("texture not loaded: " + set.file.string());
        unreadable = true;
    }
    // A failure stores an empty image, so imageNear has something to return.
    hold(decoded ? std::move(*decoded) : Image{});
    pixelsSet = &set;
}

void Texture::hold(std::optional<Image> image) const {
    pixels = std::move(image);
    pixelBytes.set(pixels ? pixels->rgba.size() : 0);
}

std::unique_ptr<Texture::Prefetched> Texture::takePrefetched(const ScaledFile* set) const {
    // The texture gives up its prefetch either way; one made for another set is dropped and its
    // result goes unused.
    std::unique_ptr<Prefetched> taken = std::move(prefetched);
    return taken && taken->set == set ? std::move(taken) : nullptr;
}

std::optional<Image> Texture::decoded(const ScaledFile& set, std::unique_ptr<Prefetched> ahead) {
    // get() blocks until the prefetching thread has delivered.
    return ahead ? ahead->decoded.get() : decodeFile(set);
}

void Texture::setImage(Image replacement) {
    size = {replacement.width, replacement.height};
    hold(std::move(replacement));
    // Without sets the texture counts as made in code, so releasePixels keeps the new pixels.
    // pixelsSet and the prefetch refer to the cleared sets and must go with them.
    sets.clear();
    pixelsSet = nullptr;
    prefetched.reset();
    // The new version is what lets LastPainted notice the change.
    revision = freshRevision();
}

std::uint64_t Texture::freshRevision() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

void Texture::releasePixels() const {
    // Pixels made in code have no file to come back from.
    if (!sets.empty()) {
        hold(std::nullopt);
        pixelsSet = nullptr;
    }
}

TexturePrefetch::TexturePrefetch(std::vector<std::shared_ptr<Texture>> textures, float outputScale) {
    struct Job {
        // A copy of the set, so the decoding threads do not depend on the texture staying alive or
        // keeping its sets.
        ScaledFile set;
        std::promise<std::optional<Image>> decoded;
    };
    auto jobs = std::make_shared<std::vector<Job>>();
    for (const std::shared_ptr<Texture>& texture : textures) {
        const ScaledFile* set = texture ? texture->setNear(outputScale) : nullptr;
        // The last test also skips a texture listed twice, whose first job is already attached.
        if (!texture || !texture->waitsForFile(set) || texture->prefetched) {
            continue;
        }
        Job& job = jobs->emplace_back(Job{*set, {}});
        texture->prefetched =
            std::make_unique<Texture::Prefetched>(Texture::Prefetched{set, job.decoded.get_future()});
    }
    if (!HasThreads) {
        for (Job& job : *jobs) {
            job.decoded.set_value(Texture::decodeFile(job.set));
        }
        return;
    }
    // The threads outlive this constructor, so they share ownership of the jobs and the counter.
    // They start only once the list is complete, since growing it would move jobs in use.
    auto next = std::make_shared<std::atomic<std::size_t>>(0);
    for (std::size_t i = 0; i < decodingThreads(jobs->size()); ++i) {
        threads.emplace_back([jobs, next] {
            for (std::size_t j = (*next)++; j < jobs->size(); j = (*next)++) {
                (*jobs)[j].decoded.set_value(Texture::decodeFile((*jobs)[j].set));
            }
        });
    }
}

TexturePrefetch::~TexturePrefetch() {
    // Waits for the jobs still queued as well as those running; destroying a joinable std::thread
    // would end the program.
    for (std::thread& thread : threads) {
        thread.join();
    }
}

} // namespace engine
