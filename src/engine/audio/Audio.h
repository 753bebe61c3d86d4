#pragma once
// Audio: the engine's audio output on SDL_mixer, and the per-frame poll of
// every audio source.
//
// - Open() once at start-up, before clips are loaded; Close() at shut-down.
//   When no device can be opened, Open() logs a warning and the engine runs
//   silent: clips still load (with their lengths), sources still play,
//   pause and finish on time, nothing is heard. SDL_mixer itself is loaded
//   by the first Open(), not at program start.
// - OpenOnFirstUse() instead of Open() puts opening off (start-up need not
//   wait for it): the device opens when a clip is first loaded or played,
//   or at OpenIfRequested() (the app's frame loop, after the first frame).
// - OpenInBackground() opens it on a worker thread instead (loading
//   SDL_mixer and opening a device take 100 ms and more), in parallel with
//   whatever the main thread does; the next Update, IsOpen or
//   OpenIfRequested after it is ready takes it over on the main thread.
//   Until then the engine runs as in silent mode, and a sound asked for
//   meanwhile is queued: its source plays and keeps time, and is heard
//   from the point it has reached when the device is taken over (a looping
//   one, music, then loops as usual). One that played out before then is
//   not heard: it is counted and one info line at the take-over says how
//   many ("... had already ended and were not heard"). Open() and Close()
//   wait for a worker still opening. Nothing else waits for it.
// - The app's frame loop calls Update(dt) once per frame with the frame's
//   duration in seconds. Update advances every playing source's time, ends
//   sources whose clip has played out (state goes to stopped, the channel is
//   freed, the source's finish callback runs, on this thread), and pushes
//   volume x group gain into SDL_mixer. The audio thread never touches a
//   source: SDL_mixer's hooks on it are the output limiter (the mixed
//   buffer only) and a streamed channel's effect (its stream only).
// - Each playing source holds one SDL_mixer channel; the channel count
//   doubles when all are taken and never shrinks.
namespace engine::Audio {

struct Format {
  int frequency = 44100;
  int channels = 2;
  int bytesPerSample = 2;
};

// True when a device was opened; false (with a warning) for silent mode.
// Calling it again while open does nothing and returns true.
bool Open();
// Opening put off until first needed; does nothing when open already.
void OpenOnFirstUse();
// Opening on a worker thread (above); does nothing when open or opening,
// or when it was tried before (a machine without a device is not asked
// again every frame; Close() forgets the try).
void OpenInBackground();
// True while a background opening has not been taken over yet.
bool Opening();
// Waits for a background opening and takes it over (shut-down).
void FinishOpening();
// Opens now when opening was put off; true when open.
bool OpenIfRequested();
// Silences every source (each keeps its state and goes on silently),
// frees the clips' mixer data and closes the device.
void Close();
bool IsOpen();
// The device's format while open.
Format OutputFormat();
// Channels allocated in SDL_mixer (0 while closed).
int ChannelCount();

void Update(float deltaSeconds);

}  // namespace engine::Audio
