#include "pageprinter.h"

#include "platform/product.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

PagePrinter::Result printOnDefaultPrinter(const QImage& page)
{
    using PagePrinter::Result;

    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return Result::NoPrinter;

    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(Product::name());
    printer.setCopyCount(1);
    // A queue that tells nothing of its colours defaults to grey.
    printer.setColorMode(QPrinter::Color);
    printer.setPageOrientation(
        page.width() > page.height() ? QPageLayout::Landscape : QPageLayout::Portrait);

    QPainter painter;
    if (!painter.begin(&printer))
        return Result::Failed;
    // Without full-page mode the painter's origin is the printable area's corner.
    const QRect printable = painter.viewport();
    QSize size = page.size();
    size.scale(printable.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(printable.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, page);
    if (!painter.end())
        return Result::Failed;
    return printer.printerState() == QPrinter::Error ? Result::Failed : Result::Printed;
}

// One page on its way, shared by the interface thread and the print thread.
struct Job {
    QImage page;
    std::mutex lock;
    std::optional<PagePrinter::Result> result;
    bool abandoned = false; // reported as failed: never started after that
};

// The print thread takes the pages one after another. Painting on a printer
// is allowed off the interface thread; the printing library may wait for its
// server without end, so the thread is never joined and ends with the process.
class PrintThread
{
public:
    static PrintThread& instance()
    {
        static auto* thread = new PrintThread; // never destroyed: it may be stuck
        return *thread;
    }

    void add(std::shared_ptr<Job> job)
    {
        {
            const std::lock_guard guard(m_lock);
            m_jobs.push_back(std::move(job));
        }
        m_added.notify_one();
    }

private:
    PrintThread()
    {
        std::thread([this] { run(); }).detach();
    }

    void run()
    {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock guard(m_lock);
                m_added.wait(guard, [this] { return !m_jobs.empty(); });
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            {
                const std::lock_guard guard(job->lock);
                if (job->abandoned)
                    continue;
            }
            const PagePrinter::Result result = printOnDefaultPrinter(job->page);
            const std::lock_guard guard(job->lock);
            job->result = result;
        }
    }

    std::mutex m_lock;
    std::condition_variable m_added;
    std::deque<std::shared_ptr<Job>> m_jobs;
};

// How often the interface thread looks whether the page has gone.
constexpr int PollMs = 20;

void printOffThread(
    const QImage& page, QObject* context, std::function<void(PagePrinter::Result)> done)
{
    using PagePrinter::Result;

    auto job = std::make_shared<Job>();
    job->page = page;
    PrintThread::instance().add(job);

    // The outcome is looked for on the interface thread, so nothing crosses
    // back from the print thread but the result itself.
    const int limit = PagePrinter::timeLimitMs();
    auto* poll = new QTimer(context);
    poll->setInterval(PollMs);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(poll, &QTimer::timeout, poll, [poll, job, clock, limit, done] {
        std::optional<Result> result;
        {
            const std::lock_guard guard(job->lock);
            result = job->result;
            if (!result && clock.elapsed() < limit)
                return;
            job->abandoned = !result;
        }
        poll->deleteLater();
        poll->stop();
        done(result.value_or(Result::Failed));
    });
    poll->start();
}

} // namespace

namespace PagePrinter {

Seam<void(const QImage&, QObject*, std::function<void(Result)>)> print { printOffThread };

Seam<int()> timeLimitMs { [] { return TimeLimitMs; } };

} // namespace PagePrinter
