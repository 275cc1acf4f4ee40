import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { VelmoraSection } from "./VelmoraSection";

vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

describe("the webshop section", () => {
  it("shows nothing for a company the platform does not allow, even with a connected shop", async () => {
    let asked = false;
    service.use(
      http.get(`${BROWSER_API}/integrations/velmora/status`, () => {
        asked = true;
        return HttpResponse.json({ available: false, connected: true, base_url: "https://shop.ro" });
      }),
    );
    const { container } = renderPage(<VelmoraSection />);
    await waitFor(() => expect(asked).toBe(true));
    expect(container).toBeEmptyDOMElement();
  });

  it("opens the confirmation for a dry run that deletes nothing but keeps an invoiced order", async () => {
    const runs: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/integrations/velmora/status`, () => HttpResponse.json({ available: true, connected: true, base_url: "https://shop.ro", vat_rate: 9 })),
      http.post(`${BROWSER_API}/integrations/velmora/cleanup-imports`, ({ request }) => {
        runs.push(new URL(request.url).search);
        return HttpResponse.json({ orders: 0, draft_invoices: 0, clients: 0, skipped_issued: [{ order: "VM-1001" }] });
      }),
    );
    renderPage(<VelmoraSection />);
    expect(await screen.findByText("https://shop.ro · TVA 9%")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Șterge importurile" }));
    const panel = await screen.findByRole("dialog");
    expect(within(panel).getByText("Se păstrează 1 comenzi cu factură deja emisă (nu ștergem documente fiscale): VM-1001.")).toBeInTheDocument();
    await userEvent.click(within(panel).getByRole("button", { name: "Șterge definitiv" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Șters: 0 comenzi, 0 facturi draft, 0 clienți."));
    expect(runs).toEqual(["?dry_run=true", "?dry_run=false"]);
  });
});
