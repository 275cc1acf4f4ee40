import { screen, waitFor } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock, toasts } from "@/components/auth/test-support";
import { DialogHost } from "@/components/ui/dialog-host";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import type { Client } from "@/lib/api/clients";
import { OffersPage } from "./OffersPage";
import { newOfferBody } from "./NewOfferForm";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

const offer = (id: number, status: string) => ({ id, number: `OF-000${id}`, client_id: 1, client_name: "Alfa", total: "10", currency: "RON", status, issue_date: "2026-12-01", valid_until: null });

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

describe("the offers page", () => {
  it("cancels only the selected offers that are not cancelled yet, and calls nothing when none is left", async () => {
    const cancelled: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/oferte`, () => HttpResponse.json({ items: [offer(1, "cancelled"), offer(2, "sent"), offer(3, "cancelled")], count: 3 })),
      http.delete(`${BROWSER_API}/oferte/:id`, ({ params }) => {
        cancelled.push(String(params.id));
        return HttpResponse.json({});
      }),
    );
    renderPage(
      <>
        <OffersPage />
        <DialogHost />
      </>,
    );
    await screen.findByText("3 oferte");
    await userEvent.click(screen.getByRole("checkbox", { name: "Selectează OF-0001" }));
    await userEvent.click(screen.getByRole("checkbox", { name: "Selectează OF-0003" }));
    await userEvent.click(screen.getByRole("button", { name: "Anulează selectate" }));
    expect(toasts.info).toHaveBeenCalledWith("Nicio ofertă de anulat.");
    expect(screen.queryByText(/Anulezi/)).toBeNull();

    await userEvent.click(screen.getByRole("checkbox", { name: "Selectează OF-0002" }));
    await userEvent.click(screen.getByRole("button", { name: "Anulează selectate" }));
    await userEvent.click(await screen.findByRole("button", { name: "Confirmă" }));
    await waitFor(() => expect(toasts.success).toHaveBeenCalled());
    expect(cancelled).toEqual(["2"]);
  });
});

describe("the new offer's body", () => {
  const client = { id: 4, name: "Beta" } as Client;
  const line = { key: 1, name: " Audit ", description: "", unit: "buc", quantity: "3", unit_price: "x", vat_rate: "19" };

  it("leaves out an empty validity and template and sends unparsable numbers as 0", () => {
    expect(newOfferBody({ client, title: " ", validUntil: "", currency: "EUR", templateId: "", lines: [line] })).toEqual({
      client_id: 4,
      title: "",
      currency: "EUR",
      notes: "",
      items: [{ name: "Audit", description: "", unit: "buc", quantity: 3, unit_price: 0, vat_rate: 19 }],
      status: "sent",
    });
  });

  it("sends the validity and the template when chosen", () => {
    const body = newOfferBody({ client, title: "T", validUntil: "2027-01-31", currency: "RON", templateId: "2", lines: [line] });
    expect([body.valid_until, body.template_id]).toEqual(["2027-01-31", 2]);
  });
});
