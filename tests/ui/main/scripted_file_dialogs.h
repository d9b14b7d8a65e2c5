/*
 * Each question is recorded first and then answered from the front of a queue, so a test fills the
 * queues before it triggers the action and looks at the recordings afterwards. Save and CSV
 * questions draw on the same queue of targets, in the order in which they are asked.
 */
#pragma once
// The main window's data-file dialogs answering from a script.

#include "ui/data_file_dialogs.h"

#include <deque>
#include <functional>
#include <vector>

// The data-file dialogs answering from a script; an empty script cancels.
class ScriptedFileDialogs : public TDataFileDialogs
{
public:
    TDataFileChoice chooseToOpen(bool folderSelect) override
    {
        openAsked.push_back(folderSelect);
        // Runs after the question is recorded but before the queue is read, so the callback can
        // still push the answer to this very question.
        if (onAsk)
            onAsk();
        if (opens.empty())
            return {};
        TDataFileChoice choice = opens.front();
        opens.pop_front();
        return choice;
    }
    QString chooseSaveTarget(const TTOVR_FileContent& content) override
    {
        saveAskedFor << content.filename;
        if (targets.empty())
            return QString();
        const QString target = targets.front();
        targets.pop_front();
        return target;
    }

    QString chooseCsvTarget(const QString& instrumentName) override
    {
        csvAskedFor << instrumentName;
        if (targets.empty())
            return QString();
        const QString target = targets.front();
        targets.pop_front();
        return target;
    }

    std::deque<TDataFileChoice> opens;
    std::deque<QString> targets; // an empty name cancels
    std::vector<bool> openAsked;
    QStringList saveAskedFor;
    QStringList csvAskedFor;
    std::function<void()> onAsk;
};
