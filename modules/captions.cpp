/*
 * Supplies interface texts as functions, so each call looks the text up through translate()
 * instead of keeping a string from program start. Nearly all go through shared(), which uses the
 * common context "*". The file filter texts carry a description and a pattern split by a bar, the
 * form DialogFilter() requires of its parts.
 */
#include "modules/captions.h"

#include "core/i18n/translate.h"

#include <stdexcept>

namespace {

// The English text doubles as the lookup key, so rewording a caption also changes what is looked
// up.
QString shared(const char* source)
{
    return translate(QStringLiteral("*"), QString::fromUtf8(source));
}

} // namespace

QString C_USVolt()
{
    return shared("V");
}

QString C_ULVolt()
{
    return shared("Volt");
}

// One-letter symbols are keys in the common context too, so a translation of "U" applies wherever
// shared() is asked for "U".
QString C_TSVolt()
{
    return shared("U");
}

QString C_TLVolt()
{
    return shared("potential");
}

QString C_ULAmp()
{
    return shared("milli-Ampere");
}

QString C_USAmp()
{
    return shared("mA");
}

QString C_TLmp()
{
    return shared("electric current");
}

QString C_TSAmp()
{
    return shared("I");
}

QString C_ULCounts()
{
    return shared("counts");
}

QString C_USCounts()
{
    return shared("cts");
}

QString C_TLCounts()
{
    return shared("counter");
}

QString C_TSCounts()
{
    return shared("A");
}

QString C_ULFreq()
{
    return shared("herz");
}

QString C_USFreq()
{
    return shared("Hz");
}

QString C_TLFreq()
{
    return shared("frequency");
}

QString C_TSFreq()
{
    return shared("f");
}

QString C_ULCount()
{
    return shared("counts per second");
}

QString C_USCount()
{
    return shared("cps");
}

QString C_TLCount()
{
    return shared("count rate");
}

QString C_TSCount()
{
    return shared("N");
}

QString C_Pulse()
{
    return shared("Pulse");
}

QString C_O_Inactive()
{
    return shared("not activated");
}

QString C_O_Dout1()
{
    return shared("DOUT1 (OD/OptoMOS");
}

QString C_O_Dout2()
{
    return shared("DOUT2 (OD/OptoMOS)");
}

QString C_O_Dout3()
{
    return shared("DOUT3 (OD/OptoMOS)");
}

QString C_O_Dout4()
{
    return shared("DOUT4 (OD/OptoMOS)");
}

QString C_O_Dout5()
{
    return shared("DOUT5 (Relais)");
}

QString C_O_Dout6()
{
    return shared("DOUT6 (Relais)");
}

QString C_O_Dout7()
{
    return shared("DOUT7 (Voltage Regulator)");
}

QString C_Linear()
{
    return shared("linear");
}

QString C_Quadratic()
{
    return shared("quadratic");
}

QString C_Exp()
{
    return shared("exponential");
}

QString C_Log()
{
    return shared("logarithmic");
}

// A different key from the "not activated" of C_O_Inactive(), so the two can be translated
// independently.
QString C_S_Inactive()
{
    return shared("inactive");
}

QString C_S_StopCycle()
{
    return shared("STOP CYCLE");
}

// The sentence is built from two separately translated parts around the value; untranslated, "x"
// gives "Alarm if x becomes:". The first part is looked up with an empty context, not with "*", so
// its translation has to be found there.
QString C_AlarmCondition(const QString& value)
{
    return translate(QString(), QStringLiteral("Alarm if")) + QLatin1Char(' ') + value +
           QLatin1Char(' ') + shared("becomes:");
}

QString C_LoadMInfo()
{
    return shared("Load module information");
}

QString C_LoadCConf()
{
    return shared("Load component configuration");
}

QString C_LoadCData()
{
    return shared("Load data");
}

QString C_TracksShown()
{
    return shared("Tracks as shown in the graphic");
}

// The colon and the space are added after translation and are not part of the key.
QString C_DataOf()
{
    return shared("Basic data of") + QStringLiteral(": ");
}

QString C_KMLFileDesc()
{
    return shared("GIS compatible KML file");
}

// The pattern stays outside the translated text, so a translation changes only the description.
QString C_KMLFILEFilterDesc()
{
    return shared("GIS compatible files") + QStringLiteral(" (*.kml)|*.kml");
}

QString C_TextFile()
{
    return shared("Text files") + QStringLiteral("(*.txt)|*.txt");
}

QString C_AskOverwrite()
{
    return shared("File already exists, overwrite?");
}

QString C_FileSaveAs()
{
    return shared("File saved as:");
}

// Puts a bar after every filter, the last included: "A|*.a" and "B|*.b" give "A|*.a|B|*.b|". An
// empty list gives an empty string.
QString DialogFilter(std::initializer_list<QString> filters)
{
    QString joined;
    for (const QString& filter : filters) {
        // Descriptions and patterns are told apart only by their position between the bars, so a
        // missing or extra bar would shift every pair after it. A translated description that
        // contains a bar is refused here as well.
        if (filter.count(QLatin1Char('|')) != 1)
            throw std::invalid_argument(
                "A file filter is a description and a pattern joined by \"|\": " +
                filter.toStdString());
        joined += filter + QLatin1Char('|');
    }
    return joined;
}
