#pragma once
// Caption texts that several windows share: units and quantities of sensor inputs, output and
// characteristic names, alarm-output choices, progress captions and file-dialog filters. Each
// is its source text translated with the context "*", so a missing translation gives the source
// text.
//
// Names: after "C_", U is a unit and T a quantity (type), S the short and L the long form, then
// the dimension.

#include <QString>
#include <initializer_list>

QString C_USVolt();
QString C_ULVolt();
QString C_TSVolt();
QString C_TLVolt();
QString C_ULAmp();
QString C_USAmp();
QString C_TLmp();
QString C_TSAmp();
QString C_ULCounts();
QString C_USCounts();
QString C_TLCounts();
QString C_TSCounts();
QString C_ULFreq();
QString C_USFreq();
QString C_TLFreq();
QString C_TSFreq();
QString C_ULCount();
QString C_USCount();
QString C_TLCount();
QString C_TSCount();
QString C_Pulse();

QString C_O_Inactive();
QString C_O_Dout1();
QString C_O_Dout2();
QString C_O_Dout3();
QString C_O_Dout4();
QString C_O_Dout5();
QString C_O_Dout6();
QString C_O_Dout7();

QString C_Linear();
QString C_Quadratic();
QString C_Exp();
QString C_Log();

QString C_S_Inactive();
QString C_S_StopCycle();
// "Alarm if <value> becomes:"; "Alarm if" is translated without a context.
QString C_AlarmCondition(const QString& value);

QString C_LoadMInfo();
QString C_LoadCConf();
QString C_LoadCData();
QString C_TracksShown();
QString C_DataOf();
QString C_KMLFileDesc();

// File-dialog filters: description, "|", pattern.
QString C_KMLFILEFilterDesc();
QString C_TextFile();

QString C_AskOverwrite();
QString C_FileSaveAs();

// Joins filters of the form "description|pattern" into the filter of a file request
// (FileRequest::filter). A filter without exactly one "|" throws std::invalid_argument.
QString DialogFilter(std::initializer_list<QString> filters);
