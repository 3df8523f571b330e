// The audio engine: play ids, file lookup, lazy opening of the device and the fall back to silence.
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/backend/sdl/SdlAudio.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace eng {

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

AudioEngine::~AudioEngine() { shutdown(); }

AudioBackend& AudioEngine::backend() {
    if (!opened_) {
        opened_ = true;
        if (!backend_->open()) {
            ENG_LOGW("audio", "no audio output (%s: %s); sound effects stay silent", backend_->name(),
                     backend_->error().c_str());
            backend_ = std::make_unique<SilentAudioBackend>();
            backend_->open();
        }
    }
    return *backend_;
}

void AudioEngine::useBackend(std::unique_ptr<AudioBackend> backend) {
    if (backend_ && opened_) backend_->close();
    backend_ = std::move(backend);
    opened_ = false;
}

void AudioEngine::useSilentBackend() { useBackend(std::make_unique<SilentAudioBackend>()); }

void AudioEngine::useDeviceBackend() { useBackend(std::make_unique<sdl::SdlAudio>()); }

bool AudioEngine::isSilent() const { return dynamic_cast<const SilentAudioBackend*>(backend_.get()) != nullptr; }

const char* AudioEngine::backendName() const { return backend_->name(); }

const std::vector<AudioCall>& AudioEngine::recordedCalls() const {
    static const std::vector<AudioCall> none;
    auto* silent = dynamic_cast<const SilentAudioBackend*>(backend_.get());
    return silent ? silent->calls() : none;
}

void AudioEngine::clearRecordedCalls() {
    if (auto* silent = dynamic_cast<SilentAudioBackend*>(backend_.get())) silent->clearCalls();
}

void AudioEngine::shutdown() { useSilentBackend(); }

void AudioEngine::reportOnce(const std::string& file, const char* what) {
    if (reported_.insert(file).second) ENG_LOGW("audio", "%s: %s; it plays as silence", file.c_str(), what);
}

std::string AudioEngine::resolve(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) reportOnce(file, "sound file not found");
    return path;
}

int AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    std::string path = resolve(file);
    if (path.empty()) return 0;
    EffectParams params;
    params.loop = loop;
    params.pitch = std::clamp(pitch, 0.25f, 4.0f);
    params.pan = std::clamp(pan, -1.0f, 1.0f);
    params.gain = std::clamp(gain, 0.0f, 1.0f);
    AudioBackend& out = backend();
    int id = nextId_++;
    if (!out.play(id, path, params)) {
        reportOnce(file, "sound file cannot be played");
        return 0;
    }
    return id;
}

void AudioEngine::stopEffect(int playId) {
    if (playId > 0) backend().stop(playId);
}

void AudioEngine::stopAllEffects() { backend().stopAll(); }
void AudioEngine::pauseAllEffects() { backend().pauseAll(); }
void AudioEngine::resumeAllEffects() { backend().resumeAll(); }

bool AudioEngine::preloadEffect(const std::string& file) {
    std::string path = resolve(file);
    if (path.empty()) return false;
    if (!backend().preload(path)) {
        reportOnce(file, "sound file cannot be decoded");
        return false;
    }
    return true;
}

void AudioEngine::unloadEffect(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (!path.empty()) backend().unload(path);
}

bool AudioEngine::isPlaying(int playId) const { return opened_ && playId > 0 && backend_->isPlaying(playId); }

}  // namespace eng
