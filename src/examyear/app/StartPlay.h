#pragma once
// StartPlay: the program's first screen for as long as it has no title
// screen: the tutorial (Mission_Tutorial) while the save file has no
// finished tutorial (record_tutorial false), otherwise straight into a run
// with a default student (StartDefaultRun). Needs what StartDefaultRun needs.
void StartPlay();
