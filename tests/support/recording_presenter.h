#pragma once

#include <functional>
#include <vector>

#include "platform/message_presenter.h"

namespace junction::testing {

// Records every box instead of showing it; onShow lets a test look at the window while a box
// would be up.
class RecordingPresenter final : public MessagePresenter {
public:
    std::vector<MessageBoxRequest> boxes;
    std::function<void(const MessageBoxRequest&)> onShow;

    void show(const MessageBoxRequest& request) override {
        boxes.push_back(request);
        if (onShow)
            onShow(request);
    }

    // File dialogs: what each asked, answered in turn from saveAnswers (cancelled when none is
    // left).
    std::vector<SaveFileRequest> saveRequests;
    std::vector<SaveFileAnswer> saveAnswers;

    std::vector<DialogFolder> saveFolders;
    SaveFileAnswer askSaveFileName(const SaveFileRequest& request,
                                   const DialogFolder& folder = {}) override {
        saveRequests.push_back(request);
        saveFolders.push_back(folder);
        if (saveAnswers.empty())
            return {};
        SaveFileAnswer answer = saveAnswers.front();
        saveAnswers.erase(saveAnswers.begin());
        return answer;
    }

    // Open dialogs likewise, from openAnswers.
    std::vector<OpenFileRequest> openRequests;
    std::vector<QString> openAnswers;

    std::vector<DialogFolder> openFolders;
    QString askOpenFileName(const OpenFileRequest& request,
                            const DialogFolder& folder = {}) override {
        openRequests.push_back(request);
        openFolders.push_back(folder);
        if (openAnswers.empty())
            return {};
        QString answer = openAnswers.front();
        openAnswers.erase(openAnswers.begin());
        return answer;
    }
};

}  // namespace junction::testing
