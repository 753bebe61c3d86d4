#pragma once
// TypeScale: the named font sizes of the game's labels, in design units
// (1080 x 1920). A layout picks the step of its text's role; sizes that
// belong to one element alone (the score's digits, a number display) stay
// with that element's layout.
namespace TypeScale {

inline constexpr float Heading = 60;  // a window's own heading ("设置"), the task's target line
inline constexpr float Title = 54;    // window titles
inline constexpr float Figure = 48;   // large figures: the task's progress, resource marks
inline constexpr float Button = 44;   // button labels, list titles and values, the notice's title
inline constexpr float Body = 40;     // body text of windows, the toast, the award's score
inline constexpr float Hint = 34;     // a hint under a title, the timeline's caption
inline constexpr float Label = 32;    // bar titles, small captions, pile entries
inline constexpr float Caption = 30;  // captions of modes and panels, the card's effect line
inline constexpr float Small = 28;    // the notice's body text, small figures
inline constexpr float Tiny = 26;     // card names, counts, the award caption

}  // namespace TypeScale
