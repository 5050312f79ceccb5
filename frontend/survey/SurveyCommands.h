#pragma once
// The main window's survey and result commands, as its menu handlers and map list call them.
#include "survey/SurveyBatch.h"

class MainWindow;

// The check marks of the Options menu.
SurveyOptions OptionsOf(const MainWindow &main);

// "Survey selected map" and a double click on the map list.
void SurveySelectedMap(MainWindow &main);
// "Survey ALL maps".
void SurveyAllMaps(MainWindow &main);
// The map list's selection: shows the stored picture of the selected map, or hides the picture box when
// the map was never surveyed. The viewing copy is deleted once loaded.
void ShowStoredSurvey(MainWindow &main);
