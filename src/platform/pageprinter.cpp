#include "pageprinter.h"

#include "platform/product.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QLibrary>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>

#include <condition_variable>
#include <cups/cups.h>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace {

// The page as a PDF document in memory, laid out as the printer lays out
// its pages: its default paper and margins, landscape when the picture is
// wider than high, scaled to the printable area and centred there.
QByteArray pageDocument(const QPrinterInfo& info, const QImage& page)
{
    // Only asked for its page layout: a printer that is never painted on
    // writes nothing.
    QPrinter printer(info, QPrinter::HighResolution);
    QPageLayout layout = printer.pageLayout();
    layout.setOrientation(
        page.width() > page.height() ? QPageLayout::Landscape : QPageLayout::Portrait);

    QByteArray document;
    QBuffer out(&document);
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setTitle(Product::name());
    writer.setCreator(Product::name());
    writer.setResolution(printer.resolution());
    writer.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&writer))
        return QByteArray();
    // The painter's origin is the printable area's corner.
    const QRect printable = painter.viewport();
    QSize size = page.size();
    size.scale(printable.size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(printable.center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, page);
    if (!painter.end())
        return QByteArray();
    return document;
}

// The printing library's calls a job needs. The library is opened at the
// first print, not linked: it brings TLS, Kerberos and service discovery
// with it, whose loading took about 3 ms of every start (a sixth of it) in a
// run that never prints. The toolkit's print support opens it anyway when
// the default printer is asked for.
struct CupsCalls {
    decltype(&cupsCreateJob) createJob = nullptr;
    decltype(&cupsStartDocument) startDocument = nullptr;
    decltype(&cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&cupsFinishDocument) finishDocument = nullptr;
    decltype(&cupsCancelJob2) cancelJob = nullptr;

    bool complete() const
    {
        return createJob && startDocument && writeRequestData && finishDocument && cancelJob;
    }
};

template <typename Call> void resolve(QLibrary& library, Call& call, const char* name)
{
    call = reinterpret_cast<Call>(library.resolve(name));
}

// Null where the library or one of its calls is missing.
const CupsCalls* cupsCalls()
{
    static const std::optional<CupsCalls> calls = []() -> std::optional<CupsCalls> {
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return std::nullopt;
        CupsCalls found;
        resolve(library, found.createJob, "cupsCreateJob");
        resolve(library, found.startDocument, "cupsStartDocument");
        resolve(library, found.writeRequestData, "cupsWriteRequestData");
        resolve(library, found.finishDocument, "cupsFinishDocument");
        resolve(library, found.cancelJob, "cupsCancelJob2");
        // The library stays loaded to the end of the run.
        return found.complete() ? std::optional<CupsCalls>(found) : std::nullopt;
    }();
    return calls ? &*calls : nullptr;
}

// Hands the document to the printing system as one job, straight from
// memory: no copy of the page goes to disk, and a queue that refuses the job
// (or a server that fails it) is seen as a failure.
bool submit(const QString& printerName, const QByteArray& document)
{
    const CupsCalls* cups = cupsCalls();
    if (cups == nullptr)
        return false;
    // An instance ("queue/instance") prints on its queue.
    const QByteArray queue = printerName.section(u'/', 0, 0).toLocal8Bit();
    const QByteArray title = Product::name().toUtf8();
    const int job
        = cups->createJob(CUPS_HTTP_DEFAULT, queue.constData(), title.constData(), 0, nullptr);
    if (job <= 0)
        return false;
    if (cups->startDocument(
            CUPS_HTTP_DEFAULT, queue.constData(), job, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        cups->cancelJob(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
        return false;
    }
    const bool written = cups->writeRequestData(CUPS_HTTP_DEFAULT, document.constData(),
                             static_cast<size_t>(document.size()))
        == HTTP_STATUS_CONTINUE;
    const bool finished
        = cups->finishDocument(CUPS_HTTP_DEFAULT, queue.constData()) == IPP_STATUS_OK;
    if (!written || !finished) {
        cups->cancelJob(CUPS_HTTP_DEFAULT, queue.constData(), job, 0);
        return false;
    }
    return true;
}

PagePrinter::Result printOnDefaultPrinter(const QImage& page)
{
    using PagePrinter::Result;

    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return Result::NoPrinter;
    const QByteArray document = pageDocument(info, page);
    if (document.isEmpty())
        return Result::Failed;
    return submit(info.printerName(), document) ? Result::Printed : Result::Failed;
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
