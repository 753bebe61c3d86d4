#pragma once
// Every music and sound key the game plays. The audio tables (audio_bgm,
// audio_se) must hold each of them; the content check verifies it.
#include <array>
#include <string_view>

namespace AudioKeys {
// Music (Audio_BGM).
inline constexpr std::string_view MusicTitle = "Title";  // the title screen initialises
inline constexpr std::string_view MusicGame = "Game";    // a run or the tutorial initialises
inline constexpr std::string_view MusicEnd = "End";      // the exam progress starts
// Sounds (Audio_SE).
inline constexpr std::string_view SoundClick = "Click";              // a button is pressed down
inline constexpr std::string_view SoundOpenWindow = "OpenWindow";    // a window opens
inline constexpr std::string_view SoundGetCard = "GetCard";          // a card is picked
inline constexpr std::string_view SoundGetRes = "GetRes";            // an award lands
inline constexpr std::string_view SoundChangeScore = "ChangeScore";  // the score counts
inline constexpr std::string_view SoundRoulette = "Roulette";        // the random mode spins
inline constexpr std::string_view SoundEnd = "End";                  // the end mode shows
inline constexpr std::string_view SoundClock = "Clock";              // the exam-ready button
inline constexpr std::string_view SoundComplete = "Complete";        // the exam progress starts
inline constexpr std::string_view SoundVictory = "Victory";          // the tutorial ends

inline constexpr std::array<std::string_view, 3> Music = {MusicTitle, MusicGame, MusicEnd};
inline constexpr std::array<std::string_view, 10> Sounds = {SoundClick,       SoundOpenWindow, SoundGetCard,
                                                            SoundGetRes,      SoundChangeScore, SoundRoulette,
                                                            SoundEnd,         SoundClock,       SoundComplete,
                                                            SoundVictory};
}  // namespace AudioKeys
