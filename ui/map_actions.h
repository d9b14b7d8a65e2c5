#pragma once
// The map of the main window: one map form, created with the window and kept hidden, that every
// file card's diagram shows and fills through its map button. The form follows the track
// selection while it is visible and goes when a data set without positions is drawn.
// Raster tiles are off unless the global setting "mapTileUrl" holds a URL template such as
// "https://tiles.example.org/{z}/{x}/{y}.png"; "mapTileAttribution" is the line naming their
// source (the tile host when empty). Tiles are cached under the user's cache folder.

#include "ui/main_controller.h"

class TDiagramPanel;
class TFileCard;
class TMapsForm;

class TMapActions : public TMainController
{
    Q_OBJECT

public:
    explicit TMapActions(TMainWindowHost& host);

    TMapsForm& form() const { return *form_; }

    static inline const QString kTileUrlSetting = QStringLiteral("mapTileUrl");
    static inline const QString kTileAttributionSetting = QStringLiteral("mapTileAttribution");

private:
    void followCard(TFileCard* card);
    // The selected track of the diagram's data set in its shown range.
    void drawSelection(TDiagramPanel& diagram);

    TMapsForm* form_ = nullptr;
};
