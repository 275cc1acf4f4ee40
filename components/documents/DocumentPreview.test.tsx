import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, router, sonnerMock } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { DocumentPreview } from "./DocumentPreview";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();
const html = (text: string) => new HttpResponse(`<html><body>${text}<script>parent.hacked = true</script></body></html>`, { headers: { "Content-Type": "text/html" } });

function serve(receipts: { receipt_id: number; document_number: string }[], failPreview = false) {
  const asked: string[] = [];
  service.use(
    http.get(`${BROWSER_API}/facturi/:id/receipts`, () => HttpResponse.json({ receipts, count: receipts.length })),
    http.get(`${BROWSER_API}/facturi/:id/preview`, ({ request }) => {
      asked.push(new URL(request.url).search);
      return failPreview ? HttpResponse.json({ detail: "x" }, { status: 500 }) : html("FACTURA");
    }),
    http.get(`${BROWSER_API}/chitante/:id/preview`, ({ params }) => html(`CHITANTA ${params.id}`)),
  );
  return asked;
}

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

describe("the document preview", () => {
  it("shows the service's page in a frame without scripts, and only the invoice when there are no receipts", async () => {
    serve([]);
    renderPage(<DocumentPreview invoice={{ id: 4, document_number: "FCT-0043" }} onClose={() => {}} />);
    const frame = await screen.findByTitle("Factura FCT-0043");
    expect(frame.getAttribute("sandbox")).not.toContain("allow-scripts");
    expect(frame.getAttribute("srcdoc")).toContain("FACTURA");
    expect(screen.queryByRole("group", { name: "Mod vizualizare" })).not.toBeInTheDocument();
    expect(screen.getByRole("dialog", { name: "Vizualizare factură FCT-0043" })).toBeInTheDocument();
  });

  it("with receipts offers the three modes and shows one frame per receipt", async () => {
    const asked = serve([
      { receipt_id: 11, document_number: "CHT-0001" },
      { receipt_id: 12, document_number: "CHT-0002" },
    ]);
    const u = userEvent.setup();
    renderPage(<DocumentPreview invoice={{ id: 4, document_number: "FCT-0042" }} onClose={() => {}} />);
    await u.click(await screen.findByRole("button", { name: "Factură + chitanță" }));
    await waitFor(() => expect(asked).toContain("?with_receipts=true"));
    await u.click(screen.getByRole("button", { name: "Doar chitanța" }));
    expect((await screen.findByTitle("Chitanța CHT-0002")).getAttribute("srcdoc")).toContain("CHITANTA 12");
    expect(screen.getByTitle("Chitanța CHT-0001")).toBeInTheDocument();
  });

  it("a failed load says so; changing the template goes to the branding settings", async () => {
    serve([], true);
    const onClose = vi.fn();
    const u = userEvent.setup();
    renderPage(<DocumentPreview invoice={{ id: 4, document_number: "FCT-0043" }} onClose={onClose} />);
    expect(await screen.findByText("Nu am putut încărca previzualizarea. Încearcă din nou.")).toBeInTheDocument();
    await u.click(screen.getByRole("button", { name: "Schimbă model factură" }));
    expect(onClose).toHaveBeenCalled();
    expect(router.push).toHaveBeenCalledWith("/setari/facturare?personalizare=1");
  });

  it("reads the page again on its retry, and says when the receipts could not be read", async () => {
    let failing = true;
    service.use(
      http.get(`${BROWSER_API}/facturi/:id/receipts`, () => (failing ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json({ receipts: [], count: 0 }))),
      http.get(`${BROWSER_API}/facturi/:id/preview`, () => (failing ? HttpResponse.json({}, { status: 500 }) : html("FACTURA"))),
    );
    const u = userEvent.setup();
    renderPage(<DocumentPreview invoice={{ id: 4, document_number: "FCT-0043" }} onClose={() => {}} />);
    await waitFor(() => expect(screen.getAllByRole("alert")).toHaveLength(2));
    expect(screen.getByText("Nu am putut încărca previzualizarea. Încearcă din nou.")).toBeInTheDocument();
    failing = false;
    for (const retry of screen.getAllByRole("button", { name: "Încearcă din nou" })) await u.click(retry);
    expect((await screen.findByTitle("Factura FCT-0043")).getAttribute("srcdoc")).toContain("FACTURA");
    await waitFor(() => expect(screen.queryByRole("alert")).not.toBeInTheDocument());
  });
});
