#include "engine/audio/Audio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct DeviceState {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool wanted = false;          // Open() was called and Close() has not been
  bool silenceReported = false;  // the "runs silent" line goes to the log once per process
  std::vector<AudioSource*> sources;
  std::vector<AudioClip*> clips;
};

// Never destroyed: clips held by static caches may be released after main() returns.
DeviceState& State() {
  static auto* s = new DeviceState;
  return *s;
}

void ReportSilent(const char* why) {
  auto& s = State();
  if (s.silenceReported) return;
  s.silenceReported = true;
  Log::Warning("Audio: {}; the game runs without sound", why);
}

template <class T>
void Remove(std::vector<T*>& list, T* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return;
  *it = list.back();
  list.pop_back();
}

bool OpenDevice() {
  auto& s = State();
  s.device = alcOpenDevice(nullptr);
  if (!s.device) {
    ReportSilent("no audio output device could be opened");
    return false;
  }
  s.context = alcCreateContext(s.device, nullptr);
  if (!s.context || !alcMakeContextCurrent(s.context)) {
    if (s.context) alcDestroyContext(s.context);
    alcCloseDevice(s.device);
    s.context = nullptr;
    s.device = nullptr;
    ReportSilent("the audio output device opened but gave no playback context");
    return false;
  }
  // Sounds are not placed in space: the listener stays at the origin and sources are relative.
  alDistanceModel(AL_NONE);
  Log::Info("Audio: output on \"{}\"", Audio::DeviceName());
  // Copy: a source that resumes may not change the list, but be safe against it anyway.
  std::vector<AudioSource*> sources = s.sources;
  for (AudioSource* src : sources) src->OnOutputOpened();
  return true;
}

void CloseDevice() {
  auto& s = State();
  if (!s.device) return;
  std::vector<AudioSource*> sources = s.sources;
  for (AudioSource* src : sources) src->OnOutputClosing();
  // Buffers go after the sources that used them: OpenAL refuses to delete a buffer in use.
  std::vector<AudioClip*> clips = s.clips;
  for (AudioClip* clip : clips) clip->DropDeviceBuffer();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(s.context);
  alcCloseDevice(s.device);
  s.context = nullptr;
  s.device = nullptr;
}

}  // namespace

bool Audio::Open() {
  auto& s = State();
  s.wanted = true;
  if (s.device) return true;
  return OpenDevice();
}

void Audio::Close() {
  State().wanted = false;
  CloseDevice();
}

bool Audio::ResetOutput() {
  auto& s = State();
  if (!s.wanted) return false;
  CloseDevice();
  return OpenDevice();
}

bool Audio::IsOpen() { return State().device != nullptr; }

std::string Audio::DeviceName() {
  auto& s = State();
  if (!s.device) return {};
  const ALCchar* name = alcGetString(s.device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

void Audio::Track(AudioSource* source) { State().sources.push_back(source); }
void Audio::Untrack(AudioSource* source) { Remove(State().sources, source); }
void Audio::Track(AudioClip* clip) { State().clips.push_back(clip); }
void Audio::Untrack(AudioClip* clip) { Remove(State().clips, clip); }

}  // namespace engine
