import { useState } from "react";
import { act, screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { navigationMock, renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { useDialogQueue } from "@/lib/ui/dialog-queue";
import { NOT_FOUND_TEXT } from "@/components/ui/read-gate";
import { EFACTURA_POLL_MS, EfacturaStatusDialog } from "./EfacturaStatusDialog";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

type Answer = Record<string, unknown>;

function serveStatus(answers: Answer[]) {
  const calls: string[] = [];
  let sends = 0;
  service.use(
    http.get(`${BROWSER_API}/integrations/anaf/invoices/:id/status`, ({ request }) => {
      calls.push(new URL(request.url).search);
      const answer = answers[Math.min(calls.length - 1, answers.length - 1)];
      return HttpResponse.json(answer);
    }),
    http.post(`${BROWSER_API}/integrations/anaf/invoices/:id/send`, () => {
      sends++;
      return HttpResponse.json({ upload_id: "5001" });
    }),
  );
  return { calls, sends: () => sends };
}

beforeEach(async () => {
  await resetWorld();
  signIn();
  resetPageMocks();
});

afterEach(() => {
  vi.useRealTimers();
});

describe("the e-invoice status dialog", () => {
  it("asks ANAF again every 30 s while pending, stops once validated and offers the answer archive", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const seen = serveStatus([
      { efactura_status: "pending", efactura_upload_id: "77" },
      { efactura_status: "uploaded", efactura_upload_id: "77" },
      { efactura_status: "validated", efactura_upload_id: "77", efactura_sent_at: "2026-12-18T08:30:00Z" },
    ]);
    renderPage(<EfacturaStatusDialog open invoiceId={12} invoiceNumber="FV-0012" onClose={() => {}} />);
    expect(await screen.findByText("În așteptare")).toBeInTheDocument();
    expect(screen.getByText("Reîncărcare automată la fiecare 30s")).toBeInTheDocument();
    expect(screen.getByText("Upload ID ANAF: 77")).toBeInTheDocument();
    expect(seen.calls).toHaveLength(1);

    await act(() => vi.advanceTimersByTimeAsync(EFACTURA_POLL_MS));
    expect(await screen.findByText("Încărcată la ANAF")).toBeInTheDocument();
    await act(() => vi.advanceTimersByTimeAsync(EFACTURA_POLL_MS));
    expect(await screen.findByText("Validată ANAF")).toBeInTheDocument();
    expect(screen.getByRole("button", { name: "Descarcă răspuns ANAF (ZIP)" })).toBeInTheDocument();
    expect(screen.queryByText("Reîncărcare automată la fiecare 30s")).not.toBeInTheDocument();

    await act(() => vi.advanceTimersByTimeAsync(EFACTURA_POLL_MS * 3));
    expect(seen.calls).toEqual(["", "", ""]);
  });

  it("closing the dialog stops the polling of a pending invoice", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const seen = serveStatus([{ efactura_status: "pending" }]);
    function Harness() {
      const [open, setOpen] = useState(true);
      return <EfacturaStatusDialog open={open} invoiceId={12} invoiceNumber="FV-0012" onClose={() => setOpen(false)} />;
    }
    renderPage(<Harness />);
    await screen.findByText("În așteptare");
    await act(() => vi.advanceTimersByTimeAsync(EFACTURA_POLL_MS));
    await waitFor(() => expect(seen.calls).toHaveLength(2));
    await userEvent.setup({ advanceTimers: vi.advanceTimersByTime }).click(screen.getByRole("button", { name: "Închide" }));
    expect(screen.queryByText("În așteptare")).not.toBeInTheDocument();
    await act(() => vi.advanceTimersByTimeAsync(EFACTURA_POLL_MS * 4));
    expect(seen.calls).toHaveLength(2);
  });

  it("an invoice that is not processing is read once and not polled", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const seen = serveStatus([{ efactura_status: "not_sent" }]);
    renderPage(<EfacturaStatusDialog open invoiceId={3} invoiceNumber="FV-0003" onClose={() => {}} />);
    expect(await screen.findByRole("button", { name: "Trimite la ANAF" })).toBeInTheDocument();
    await act(() => vi.advanceTimersByTimeAsync(EFACTURA_POLL_MS * 3));
    expect(seen.calls).toHaveLength(1);
  });

  it("checks now on request with refresh, and sends a rejected invoice again", async () => {
    const seen = serveStatus([{ efactura_status: "uploaded" }]);
    renderPage(<EfacturaStatusDialog open invoiceId={5} invoiceNumber="FV-0005" onClose={() => {}} />);
    await userEvent.click(await screen.findByRole("button", { name: "Verifică status acum" }));
    await waitFor(() => expect(seen.calls).toContain("?refresh=true"));

    const rejected = serveStatus([{ efactura_status: "rejected" }]);
    renderPage(<EfacturaStatusDialog open invoiceId={6} invoiceNumber="FV-0006" onClose={() => {}} />);
    await userEvent.click(await screen.findByRole("button", { name: "Retrimite la ANAF" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Trimis la ANAF (upload_id: 5001)."));
    expect(rejected.sends()).toBe(1);
  });

  it("a storno whose original never reached ANAF is flagged and asks before sending; declining sends nothing", async () => {
    const seen = serveStatus([{ efactura_status: "not_sent", is_storno: true, original_in_spv: false }]);
    renderPage(<EfacturaStatusDialog open invoiceId={9} invoiceNumber="FV-0009" onClose={() => {}} />);
    expect(await screen.findByText(/Originalul acestei stornări nu a fost trimis prin e-Factura/)).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Trimite la ANAF" }));
    const question = useDialogQueue.getState().queue[0];
    expect(question.message).toMatch(/^Atenție: factura originală a acestei stornări NU a fost trimisă/);
    act(() => useDialogQueue.getState().answer(question.id, false));
    await new Promise((r) => setTimeout(r, 20));
    expect(seen.sends()).toBe(0);
  });

  it("a storno without word about its original is not flagged", async () => {
    const seen = serveStatus([{ efactura_status: "not_sent", is_storno: true }]);
    renderPage(<EfacturaStatusDialog open invoiceId={9} invoiceNumber="FV-0009" onClose={() => {}} />);
    await userEvent.click(await screen.findByRole("button", { name: "Trimite la ANAF" }));
    await waitFor(() => expect(seen.sends()).toBe(1));
    expect(useDialogQueue.getState().queue).toHaveLength(0);
    expect(screen.queryByText(/Originalul acestei stornări/)).not.toBeInTheDocument();
  });

  it.each([
    ["500", 500, "Verificare status eșuată.", true],
    ["404", 404, NOT_FOUND_TEXT, false],
  ])("with its state read at %s says so in its place and offers no send", async (_name, status, text, retry) => {
    service.use(http.get(`${BROWSER_API}/integrations/anaf/invoices/:id/status`, () => HttpResponse.json({}, { status })));
    renderPage(<EfacturaStatusDialog open invoiceId={1} invoiceNumber="FV-0001" onClose={() => {}} />);
    expect((await screen.findByRole("alert")).textContent).toBe(text);
    expect(screen.queryByRole("button", { name: "Încearcă din nou" }) !== null).toBe(retry);
    expect(screen.queryByRole("button", { name: /Trimite la ANAF/ })).toBeNull();
    expect(screen.queryByText("Se verifică...")).toBeNull();
  });
});
