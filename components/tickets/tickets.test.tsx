import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { TicketDetailPage } from "./TicketDetailPage";
import { TicketsPage } from "./TicketsPage";

vi.mock("sonner", () => sonnerMock());
vi.mock("next/navigation", () => navigationMock());
vi.mock("@/lib/ui/use-path-segment", () => ({ usePathSegment: () => "3" }));

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

describe("the ticket list", () => {
  it("sends mine=true for Ale mele and no mine at all for Toate", async () => {
    const queries: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/tichete`, ({ request }) => {
        queries.push(new URL(request.url).search);
        return HttpResponse.json([{ id: 1, number: "TCK-1", subject: "Factura", status: "open", priority: "high", client_name: "Alfa", sla_breached: true }]);
      }),
    );
    renderPage(<TicketsPage />);
    expect(await screen.findByText("Factura")).toBeInTheDocument();
    expect(screen.getByText("TCK-1 · Alfa")).toBeInTheDocument();
    expect(screen.getByText("SLA depășit")).toBeInTheDocument();
    await userEvent.click(screen.getByRole("button", { name: "Ale mele" }));
    await userEvent.selectOptions(screen.getByLabelText("Status"), "Rezolvat");
    await userEvent.click(screen.getByRole("button", { name: "Toate" }));
    await waitFor(() => expect(queries).toEqual(["", "?mine=true", "?status=resolved&mine=true", "?status=resolved"]));
  });
});

describe("one ticket", () => {
  it("shows the system's messages, plain bodies, and unticks the note box after a send", async () => {
    const sent: unknown[] = [];
    service.use(
      http.get(`${BROWSER_API}/tichete/3`, () =>
        HttpResponse.json({
          id: 3, number: "TCK-3", subject: "Nu merge", description: "", status: "open", priority: "medium", client_name: null, sla_breached: false, resolution_due: null,
          messages: [
            { id: 1, author: null, is_internal: false, created_at: "2026-12-18T10:00:00Z", body: "Tichet creat." },
            { id: 2, author: { name: "Ana" }, is_internal: true, created_at: "2026-12-18T10:05:00Z", body: "<b>verific</b>" },
          ],
        }),
      ),
      http.get(`${BROWSER_API}/legaturi/ticket/3/related`, () => HttpResponse.json([])),
      http.post(`${BROWSER_API}/tichete/3/mesaje`, async ({ request }) => {
        sent.push(await request.json());
        return HttpResponse.json({}, { status: 201 });
      }),
    );
    renderPage(<TicketDetailPage />);
    expect(await screen.findByText("Sistem")).toBeInTheDocument();
    expect(screen.getByText("<b>verific</b>")).toBeInTheDocument();
    expect(screen.queryByText(/Termen rezolvare SLA/)).not.toBeInTheDocument();
    const box = screen.getByRole("checkbox", { name: "Notă internă" });
    const text = screen.getByLabelText("Mesaj");
    expect(text).toHaveAttribute("placeholder", "Scrie un răspuns...");
    await userEvent.click(box);
    expect(text).toHaveAttribute("placeholder", "Notă internă (nu se trimite clientului)...");
    await userEvent.type(text, "  doar intern  ");
    await userEvent.click(screen.getByRole("button", { name: "Trimite" }));
    await waitFor(() => expect(sent).toEqual([{ body: "doar intern", is_internal: true }]));
    await waitFor(() => expect(box).not.toBeChecked());
    expect(text).toHaveValue("");
    await userEvent.type(text, "răspuns");
    await userEvent.click(screen.getByRole("button", { name: "Trimite" }));
    await waitFor(() => expect(sent[1]).toEqual({ body: "răspuns", is_internal: false }));
  });
});
