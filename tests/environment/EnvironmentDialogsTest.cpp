// The time and location dialogs on a real toolkit (private X server): their
// transfer to and from the controls and what they store, without running
// them modally.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/config.h>
#include <wx/datectrl.h>
#include <wx/frame.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "JulianDay.h"
#include "LocationDialog.h"
#include "PresetCities.h"
#include "SceneDefaultsConfig.h"
#include "SceneSettings.h"
#include "TimeDialog.h"
#include "WxTestEnvironment.h"

namespace {

// Makes the date picker and the hour and minute spin controls of _TimeDialog public, so tests can
// read and set them without running the dialog.
class TestTimeDialog : public TimeDialog {
public:
    using TimeDialog::TimeDialog;
    using _TimeDialog::datePicker;
    using _TimeDialog::hourSpin;
    using _TimeDialog::minuteSpin;
};

// Makes the city choice and the two coordinate text controls of _LocationDialog public for the
// tests.
class TestLocationDialog : public LocationDialog {
public:
    using LocationDialog::LocationDialog;
    using _LocationDialog::cityChoice;
    using _LocationDialog::latitudeText;
    using _LocationDialog::longitudeText;
};

// SetSelection sends no event, so a wxEVT_CHOICE command is built and processed to run the
// dialog's handler as a user's choice would.
void ChooseCity(wxChoice* choice, int index) {
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetInt(index);
    event.SetEventObject(choice);
    choice->ProcessWindowEvent(event);
}

class EnvironmentDialogsTest : public ::testing::Test {
protected:
    // Each test gets a fresh owner frame for its dialog.
    void SetUp() override { owner_ = new wxFrame(nullptr, wxID_ANY, "owner"); }
    void TearDown() override {
        // Deleted at once, with the pop-ups it owns, while the host they
        // point to still exists (Destroy would leave them to a later idle time).
        delete owner_;
        // Fails the test if TakeToolkitAssertions reports any toolkit assertion raised during it.
        EXPECT_TRUE(TakeToolkitAssertions().empty());
    }
    wxFrame* owner_ = nullptr;
};

// Julian day 2455013.5416666665 is 1 July 2009, 01:00 UT; in the +9 zone of 139.46 the controls
// show 10:00, and in the -5 zone of 74 W they show 20:00 on 30 June.
TEST_F(EnvironmentDialogsTest, TimeDialogShowsTheLocalClockOfTheLongitudeZone) {
    TestTimeDialog dialog(owner_);
    EXPECT_EQ(dialog.GetTitle(), "Time Settings");
    dialog.SetJulianDay(2455013.5416666665, 139.46);
    const wxDateTime date = dialog.datePicker->GetValue();
    EXPECT_EQ(date.GetYear(), 2009);
    EXPECT_EQ(date.GetMonth(), wxDateTime::Jul);
    EXPECT_EQ(date.GetDay(), 1);
    EXPECT_EQ(dialog.hourSpin->GetValue(), 10);
    EXPECT_EQ(dialog.minuteSpin->GetValue(), 0);
    EXPECT_NEAR(dialog.GetJulianDay(139.46), 2455013.5416666665, 1e-9);

    // The same instant west of Greenwich is the evening before.
    dialog.SetJulianDay(2455013.5416666665, -74);
    EXPECT_EQ(dialog.datePicker->GetValue().GetDay(), 30);
    EXPECT_EQ(dialog.hourSpin->GetValue(), 20);
}

// ApplyTo writes the controls' local date, hour and minute back as a Julian day in the longitude's
// zone, and returns whether the time changed.
TEST_F(EnvironmentDialogsTest, TimeDialogStoresTheEditedTime) {
    SceneSettings settings;
    settings.observerLongitude = 139.46f;
    settings.time = 2455013.5416666665;
    TestTimeDialog dialog(owner_);
    dialog.SetJulianDay(settings.time, settings.observerLongitude);
    EXPECT_FALSE(dialog.ApplyTo(settings)) << "unchanged fields keep the time";
    EXPECT_NEAR(settings.time, 2455013.5416666665, 1e-9);

    // 23:45 on 24 December 2010 becomes the Julian day of local hour 23.75.
    dialog.datePicker->SetValue(wxDateTime(24, wxDateTime::Dec, 2010));
    dialog.hourSpin->SetValue(23);
    dialog.minuteSpin->SetValue(45);
    EXPECT_TRUE(dialog.ApplyTo(settings));
    EXPECT_NEAR(settings.time, CalendarToJulianDay(2010, 12, 24, 23.75, 139.46), 1e-9);
    EXPECT_EQ(ToLocalClockMinute(settings.time, 139.46), (LocalClockTime{2010, 12, 24, 23, 45}));

    // Seconds of the scene time are not kept once the dialog is confirmed.
    settings.time += 20.0 / 86400;
    dialog.SetJulianDay(settings.time, settings.observerLongitude);
    // The controls hold only whole minutes, so applying them drops the 20 seconds and reports a
    // change.
    EXPECT_TRUE(dialog.ApplyTo(settings));
    EXPECT_NEAR(settings.time, CalendarToJulianDay(2010, 12, 24, 23.75, 139.46), 1e-9);
}

// The city list has 161 entries in a fixed order; SetLocation writes both coordinates with two
// decimals and selects the nearest city, and selects none for -33.9, 151.2.
TEST_F(EnvironmentDialogsTest, LocationDialogListsTheCitiesAndSelectsTheNearestOne) {
    TestLocationDialog dialog(owner_);
    EXPECT_EQ(dialog.GetTitle(), "Location Settings");
    ASSERT_EQ(dialog.cityChoice->GetCount(), 161u);
    EXPECT_EQ(dialog.cityChoice->GetString(0), wxString::FromUTF8("北海道 札幌市"));
    EXPECT_EQ(dialog.cityChoice->GetString(160), wxString::FromUTF8("沖縄県 石垣市"));

    dialog.SetLocation(35.41f, 139.41f);
    EXPECT_EQ(dialog.latitudeText->GetValue(), "35.41");
    EXPECT_EQ(dialog.longitudeText->GetValue(), "139.41");
    EXPECT_EQ(dialog.cityChoice->GetStringSelection(), wxString::FromUTF8("東京都 新宿区"));
    // Moving only the longitude by 0.18 degrees selects another city.
    dialog.SetLocation(35.41f, 139.59f);
    EXPECT_EQ(dialog.cityChoice->GetStringSelection(), wxString::FromUTF8("千葉県 船橋市"));
    dialog.SetLocation(-33.9f, 151.2f);
    EXPECT_EQ(dialog.cityChoice->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(dialog.latitudeText->GetValue(), "-33.90");
    EXPECT_EQ(dialog.longitudeText->GetValue(), "151.20");
}

// Choosing a city replaces the typed coordinates with its own, shown with two decimals, and
// GetLocation reads them back.
TEST_F(EnvironmentDialogsTest, ChoosingACityWritesItsPlace) {
    TestLocationDialog dialog(owner_);
    dialog.SetLocation(0, 0);
    ChooseCity(dialog.cityChoice, 159);  // 沖縄県 那覇市
    EXPECT_EQ(dialog.latitudeText->GetValue(), "26.13");
    EXPECT_EQ(dialog.longitudeText->GetValue(), "127.41");
    const std::optional<GeoLocation> location = dialog.GetLocation();
    ASSERT_TRUE(location);
    EXPECT_DOUBLE_EQ(location->latitude, 26.13);
    EXPECT_DOUBLE_EQ(location->longitude, 127.41);
}

// GetLocation gives a value only when both texts parse as numbers in range: latitude 90.00 and
// longitude -180 are accepted, while 90.01, a word and empty texts are rejected.
TEST_F(EnvironmentDialogsTest, TypedLocationsAreReadWithTheirRange) {
    TestLocationDialog dialog(owner_);
    struct Case {
        const char* latitude;
        const char* longitude;
        bool valid;
    } cases[] = {
        {"90.00", "0", true}, {"90.01", "0", false}, {"-45.5", "-180", true}, {"45", "east", false}, {"", "", false},
    };
    for (const Case& c : cases) {
        // ChangeValue sets the text without sending a text event, so no handler rewrites it.
        dialog.latitudeText->ChangeValue(c.latitude);
        dialog.longitudeText->ChangeValue(c.longitude);
        EXPECT_EQ(dialog.GetLocation().has_value(), c.valid) << c.latitude << " / " << c.longitude;
    }
}

// StoreLocation sets the scene's observer place and writes it under /RenderingSettings in the
// given configuration, where ReadApplicationSceneDefaults finds it for the next new scene.
TEST_F(EnvironmentDialogsTest, AcceptedLocationGoesToTheSceneAndTheUsersDefaults) {
    // The global configuration; the test requires one to exist.
    wxConfigBase* config = wxConfigBase::Get();
    ASSERT_NE(config, nullptr);
    SceneSettings settings;
    LocationDialog::StoreLocation(GeoLocation{-33.87, 151.21}, settings, config);
    EXPECT_FLOAT_EQ(settings.observerLatitude, -33.87f);
    EXPECT_FLOAT_EQ(settings.observerLongitude, 151.21f);
    double latitude = 0, longitude = 0;
    EXPECT_TRUE(config->Read("/RenderingSettings/ObserverLatitude", &latitude));
    EXPECT_TRUE(config->Read("/RenderingSettings/ObserverLongitude", &longitude));
    EXPECT_DOUBLE_EQ(latitude, -33.87);
    EXPECT_DOUBLE_EQ(longitude, 151.21);
    // The next new scene starts there.
    const ApplicationSceneDefaults defaults = ReadApplicationSceneDefaults(*config);
    EXPECT_FLOAT_EQ(defaults.observerLatitude, -33.87f);
    EXPECT_FLOAT_EQ(defaults.observerLongitude, 151.21f);

    // Without an application configuration the scene still takes the place.
    LocationDialog::StoreLocation(GeoLocation{10, 20}, settings, nullptr);
    EXPECT_FLOAT_EQ(settings.observerLatitude, 10);
    EXPECT_FLOAT_EQ(settings.observerLongitude, 20);
}

}  // namespace
