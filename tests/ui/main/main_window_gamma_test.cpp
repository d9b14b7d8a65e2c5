// The gamma detector tools in the main window: a basic-data window's Calibrate button opens the
// one tools window for its value, and Apply to file places a calibrated copy of the shown data
// file as a new card while the original stays as it was.

#include "basicdata/windows/basic_data_window.h"
#include "instrument/windows/gamma_calibration_form.h"
#include "tests/support/fake_environment.h"
#include "tests/support/mkb/mkb_builder.h"
#include "tests/support/scripted_dialog_service.h"
#include "tests/ui/main/window_services.h"
#include "ui/gamma_tools_actions.h"
#include "ui/logic/file_opening.h"
#include "ui/main_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A device type 2 probe whose spectrometer (slot 1) recorded one spectrum in mode 8.
bool WriteProbeFile(const QString& path)
{
    // The file is built in memory and reaches the disk only with writeFile, whose result is
    // returned, so the caller can assert on it before opening anything.
    MkbBuilder mkb(2);
    MkbSpectrometer s;
    s.Name = QStringLiteral("GAMMA");
    s.EnergyGain = 1;
    s.Mode = smGammaQuantifier;
    s.Constants[0] = 4;
    s.Constants[3] = 0.01f;
    MkbComponent gamma;
    gamma.Slot = 1;
    gamma.Type = ctSpectrometer;
    gamma.Revision = 7;
    gamma.Name = s.Name;
    gamma.Availability = 0x81;
    gamma.HardwareCapability = MkbSpectrumFormat(1, 1, 5);
    // Each block is encoded in the builder's own byte order, so that every part of the file
    // agrees. The 7 repeats gamma.Revision above; the two have to stay equal.
    gamma.Configuration = MkbSpectrometerBlock(mkb.byteOrder(), 7, s);
    // One peak goes in here, and the test later expects exactly one row in PeakListBox.
    gamma.ExtConfiguration = MkbPeakListBlock(mkb.byteOrder(), 1, 0, {{"Cs137", 662, 85, 0}});
    MkbSpectrum spectrum;
    spectrum.SampleTime = 600;
    spectrum.Channels.assign(128, 5);
    // The spectrum is encoded before the component is added, because the component declares its
    // record size from these bytes. A size typed in by hand could drift from the data.
    const MkbBytes data = MkbSpectrumData(mkb.byteOrder(), spectrum);
    gamma.DataRecordSize = std::int32_t(data.size());
    mkb.addComponent(gamma);
    mkb.addRecordHeaderForAllComponents();
    MkbDataRecord record;
    // Index 1 is the slot given to the component above; the test reads the same slot back as
    // TOVR_Components[1].
    record.Bytes[1] = data;
    mkb.addDataRecord(record);
    return mkb.writeFile(path);
}

// Gives an empty array, not a test failure, when the file cannot be opened.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MainWindowGamma, CalibrateOpensTheToolsAndApplyPlacesACalibratedCopy)
{
    // Declared first and therefore destroyed last, after the window and services that work with
    // files in it.
    QTemporaryDir dir;
    FakeEnvironment environment;
    environment.setVariable("APPDATA", dir.filePath("roaming"));
    // The user's calibration folder holds a detector geometry, so the tools use it.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("roaming/QUELT/CAL")));
    // Opening for writing is enough to create the file, which stays empty; the temporary QFile
    // closes it again at the end of the statement.
    ASSERT_TRUE(QFile(dir.filePath("roaming/QUELT/CAL/probe.rcal")).open(QIODevice::WriteOnly));
    ScriptedDialogService dialogs;
    WindowServices services;
    services.instruments.temporaryFolder = dir.path();
    TV4Main window(services.context());
    auto* gamma = window.controller<TGammaToolsActions>();
    ASSERT_NE(gamma, nullptr);

    const QString original = dir.filePath("probe.mkb");
    ASSERT_TRUE(WriteProbeFile(original));
    // Taken before the window opens the file, so the later comparison covers opening as well as
    // applying.
    const QByteArray before = Bytes(original);
    window.workspace().openData({OpenMkbFileByName(original, fstDisk)}, true);
    window.workspace().setActivePage(0);
    const TTOVR_FileContent shown = window.workspace().activeDataSet();
    ASSERT_TRUE(shown.RootTrack());
    const TTrack& track = *shown.RootTrack();
    // Values.front() is used below and would be undefined on an empty list.
    ASSERT_FALSE(track.Values.empty());

    TBasicDataWindow basicData;
    gamma->connectBasicDataWindow(basicData);
    const TTOVR_Configuration& configuration = *shown.ModuleConfiguration;
    basicData.UpdateBasicDataView(QStringLiteral("SIM.512"), configuration.TOVR_ModuleID,
                                  configuration.TOVR_Components[1], track, track.Values.front());

    // Starts as false, so the test also fails if the timer's function does not run at all.
    bool shownModal = false;
    // Queued before the click, because the click blocks while the modal tools window is up. The
    // timer then fires inside that window's event loop.
    QTimer::singleShot(0, [&] {
        TGammaCalibrationForm& tools = gamma->tools();
        shownModal = tools.isVisible() && tools.isModal();
        EXPECT_EQ(tools.tool().DeviceId(), QStringLiteral("SIM.512"));
        EXPECT_EQ(tools.PeakListBox->count(), 1);
        EXPECT_EQ(tools.calibrationFolder(), QDir::cleanPath(dir.filePath("roaming/QUELT/CAL")));
        ASSERT_TRUE(tools.ApplyToFileButton->isEnabled());
        tools.ApplyToFileButton->click();
        // Closes the window if Apply left it open; otherwise CalibrateButtonClick below would not
        // return.
        if (tools.isVisible())
            tools.reject();
    });
    basicData.CalibrateButtonClick();
    EXPECT_TRUE(shownModal);
    EXPECT_TRUE(dialogs.messages().empty());

    EXPECT_EQ(Bytes(original), before);
    const TTOVR_FileContent copy = window.workspace().activeDataSet();
    EXPECT_EQ(QFileInfo(copy.filename).fileName(), QStringLiteral("probe-calibrated.mkb"));
    EXPECT_EQ(copy.Source, fstDevice) << "a new card, not saved yet";
    // Its card shows no file name: the status bar tells where the copy was written.
    EXPECT_EQ(window.statusBar()->currentMessage(),
              "Calibrated copy written to: " + dir.filePath("probe-calibrated.mkb"));
    ASSERT_TRUE(copy.ModuleConfiguration);
    // The revision is the 7 written by WriteProbeFile, so the copy kept the component's
    // description.
    EXPECT_EQ(copy.ModuleConfiguration->TOVR_Components[1].ComponentRevision, 7u);
    // The original and its copy share page 0, which makes two data sets there.
    EXPECT_EQ(window.workspace().page(0).DataSets.size(), 2u);
}

} // namespace
