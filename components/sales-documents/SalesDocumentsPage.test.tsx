import { act, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { navigationMock, renderPage, resetPageMocks, router, sonnerMock, toasts } from "@/components/auth/test-support";
import { useDialogQueue } from "@/lib/ui/dialog-queue";
import { DeliveryNotesPage, ProformasPage } from "./SalesDocumentsPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

const doc = (fields: Record<string, unknown>) => ({
  id: 5,
  document_type: "proforma",
  document_number: "PRF-0005",
  client_id: 1,
  client_name: "Alfa SRL",
  issue_date: "2026-12-18",
  due_date: null,
  currency: "RON",
  subtotal: "1000",
  discount_amount: "0",
  vat_total: "210",
  total: "1210",
  status: "issued",
  public_token: "t5",
  ...fields,
});

function serve(type: string) {
  let status = "issued";
  const writes: string[] = [];
  service.use(
    http.get(`${BROWSER_API}/facturi`, ({ request }) => {
      expect(new URL(request.url).searchParams.get("document_type")).toBe(type);
      return HttpResponse.json({ items: [doc({ document_type: type, status, document_number: type === "proforma" ? "PRF-0005" : "AVZ-0005" })], count: 1 });
    }),
    http.get(`${BROWSER_API}/clienti`, () => HttpResponse.json({ items: [], count: 0 })),
    http.get(`${BROWSER_API}/serii`, () => HttpResponse.json([])),
    http.delete(`${BROWSER_API}/facturi/5`, () => {
      writes.push("cancel");
      status = "cancelled";
      return HttpResponse.json({});
    }),
    http.post(`${BROWSER_API}/facturi/5/convert-to-invoice`, () => {
      writes.push("convert");
      status = "cancelled";
      return HttpResponse.json({ new_invoice: { id: 9, document_number: "FCT-0043" } }, { status: 201 });
    }),
  );
  return writes;
}

async function choose(number: string, entry: string) {
  await userEvent.click(await screen.findByRole("button", { name: `Acțiuni ${number}` }));
  await userEvent.click(await screen.findByRole("menuitem", { name: entry }));
}

const answerYes = async (message: string) => {
  await waitFor(() => expect(useDialogQueue.getState().queue[0]?.message).toBe(message));
  act(() => useDialogQueue.getState().answer(useDialogQueue.getState().queue[0].id, true));
};

beforeEach(async () => {
  await resetWorld();
  signIn();
  resetPageMocks();
  useDialogQueue.setState({ queue: [] });
});

describe("the proforma and delivery-note lists", () => {
  it("after cancelling a proforma the list reloads: the row reads Convertită and offers no conversion", async () => {
    const writes = serve("proforma");
    renderPage(<ProformasPage />);
    const row = await screen.findByTestId("sales-document-row");
    expect(within(row).getByText("1000.00 RON")).toBeInTheDocument();
    expect(within(row).getByText("—")).toBeInTheDocument();
    expect(screen.getByText("1 proformă")).toBeInTheDocument();
    await choose("PRF-0005", "Șterge (anulează)");
    await answerYes("Ștergi (anulezi) proforma PRF-0005?");
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Proformă anulată."));
    await screen.findByText("Convertită");
    await userEvent.click(screen.getByRole("button", { name: "Acțiuni PRF-0005" }));
    expect(screen.queryByRole("menuitem", { name: "Convertește proforma în factură" })).not.toBeInTheDocument();
    expect(writes).toEqual(["cancel"]);
  });

  it("converts a delivery note after asking, then goes to the invoices", async () => {
    const writes = serve("delivery_note");
    renderPage(<DeliveryNotesPage />);
    await choose("AVZ-0005", "Convertește avizul în factură");
    await answerYes("Convertești avizul AVZ-0005 în factură?");
    await waitFor(() => expect(toasts.success).toHaveBeenCalledWith("Factură FCT-0043 creată din aviz."));
    expect(router.push).toHaveBeenCalledWith("/facturi");
    expect(writes).toEqual(["convert"]);
    expect(screen.queryByRole("menuitem", { name: "Trimite SMS clientului" })).not.toBeInTheDocument();
  });
});

describe("the new document form of the page", () => {
  it.each([
    ["customers", "clienti"],
    ["series", "serii"],
  ])("with the %s read failing says so with a retry and holds the save until it answers", async (_what, path) => {
    serve("proforma");
    let failing = true;
    const clients = { items: [{ id: 1, type: "company", name: "Alfa SRL", cui: "RO1" }], count: 1 };
    const series = [{ id: 3, document_type: "proforma", code: "PRF", number_prefix: "", next_number: 6, number_padding: 4, is_default: true, is_active: true }];
    service.use(
      http.get(`${BROWSER_API}/${path}`, () =>
        failing ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json(path === "clienti" ? clients : series),
      ),
      http.get(`${BROWSER_API}/${path === "clienti" ? "serii" : "clienti"}`, () => HttpResponse.json(path === "clienti" ? series : clients)),
      http.get(`${BROWSER_API}/companies/current/settings`, () => HttpResponse.json({ invoicing: {}, branding: {}, portal: {}, notifications: {} })),
      http.get(`${BROWSER_API}/produse`, () => HttpResponse.json({ items: [], count: 0 })),
      http.get(`${BROWSER_API}/facturi/items-history`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/clienti/:id`, () => HttpResponse.json({ id: 1, name: "Alfa SRL", price_list_id: null })),
    );
    const u = userEvent.setup();
    renderPage(<ProformasPage />);
    await u.click(await screen.findByRole("button", { name: "Adaugă proformă" }));
    const form = await screen.findByRole("region", { name: "Formular Proformă" });
    expect(await within(form).findByRole("alert")).toHaveTextContent("Eroare la încărcare.");
    expect(within(form).getByRole("button", { name: "Salvează" })).toBeDisabled();

    failing = false;
    await u.click(within(form).getByRole("button", { name: "Încearcă din nou" }));
    await waitFor(() => expect(within(form).queryByRole("alert")).not.toBeInTheDocument());
    await u.type(within(form).getByLabelText("Client"), "alfa");
    await u.click(await screen.findByRole("option", { name: /Alfa SRL/ }));
    await u.type(within(form).getByLabelText("Articol rândul 1"), "Servicii");
    expect(within(form).getByRole("button", { name: "Salvează" })).toBeEnabled();
    expect(within(form).getByRole("button", { name: "Serie: PRF" })).toBeInTheDocument();
  });
});
