import { screen } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { navigationMock, renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { NOT_FOUND_TEXT } from "@/components/ui/read-gate";
import { InvoiceHistoryDialog } from "./InvoiceHistoryDialog";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  signIn();
  resetPageMocks();
});

const entry = { occurred_at: "2026-03-02T10:00:00Z", user: "ana@firma.ro", action: "emitere", success: true };

describe("an invoice's change history", () => {
  it("shows a failed read with its retry, and the entries once the retry answers", async () => {
    let answers = false;
    service.use(
      http.get(`${BROWSER_API}/facturi/:id/istoric`, ({ params }) =>
        params.id === "41" || answers ? HttpResponse.json([entry]) : HttpResponse.json({}, { status: 500 }),
      ),
    );
    // Another invoice's history read first, as the page has read before the dialog opens.
    const view = renderPage(<InvoiceHistoryDialog invoice={{ id: 41, document_number: "FCT-0041" }} onClose={() => undefined} />);
    expect(await screen.findByText("ana@firma.ro", { exact: false })).toBeInTheDocument();
    view.rerender(<InvoiceHistoryDialog invoice={{ id: 42, document_number: "FCT-0042" }} onClose={() => undefined} />);
    expect(await screen.findByRole("alert")).toHaveTextContent("Nu s-a putut încărca istoricul.");
    expect(screen.queryByText("Nu există înregistrări în istoric.")).toBeNull();
    answers = true;
    await userEvent.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    expect(await screen.findByText("ana@firma.ro", { exact: false })).toBeInTheDocument();
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("says the invoice is not there for a 404, with no retry", async () => {
    service.use(http.get(`${BROWSER_API}/facturi/:id/istoric`, () => HttpResponse.json({}, { status: 404 })));
    renderPage(<InvoiceHistoryDialog invoice={{ id: 42, document_number: "FCT-0042" }} onClose={() => undefined} />);
    expect(await screen.findByRole("alert")).toHaveTextContent(NOT_FOUND_TEXT);
    expect(screen.queryByRole("button", { name: "Încearcă din nou" })).toBeNull();
  });
});
