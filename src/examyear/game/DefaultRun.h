#pragma once
// StartDefaultRun: straight into a run with a default student, for as long
// as the program has no opening screens: clears the run state, names a
// random student from the name tables (a surname of "Sur_0001" and a given
// name of "Sur_0003"), picks the avatar profile_01 and goes to the game
// screen with its reset flag set. It also sets the rewarded-ad network up
// (AdDirector::SetupAdSdk, once), as the start screen does. Needs the data
// service, the project's layers and the game's layouts.
void StartDefaultRun();
