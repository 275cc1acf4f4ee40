import type { ReactElement } from "react";
import { useQuery } from "@tanstack/react-query";
import { screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { http, HttpResponse } from "msw";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, sonnerMock } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { clientsApi, type Client } from "@/lib/api/clients";
import type { Employee } from "@/lib/api/hr";
import type { SupplierInvoice } from "@/lib/api/supplier-invoices";
import { CollectPaymentDialog } from "@/components/payments/CollectPaymentDialog";
import { SupplierPaymentDialog } from "@/components/purchases/SupplierPaymentDialog";
import { ClientFormModal } from "@/components/clients/ClientFormModal";
import { NewOfferForm } from "@/components/offers/NewOfferForm";
import { CustomerOrdersPage } from "@/components/customer-orders/CustomerOrdersPage";
import { AccountDialog } from "@/components/hr/AccountDialog";
import { JournalEntryForm } from "@/components/accounting/JournalEntryForm";
import { NirPage } from "@/components/purchases/NirPage";
import { TransfersPage } from "@/components/stock/TransfersPage";
import { StockCountsPage } from "@/components/stock/StockCountsPage";
import { Logistics3plPage } from "@/components/stock/Logistics3plPage";
import { SettlementsPage } from "@/components/transport/SettlementsPage";
import { WorksPage } from "@/components/agriculture/WorksPage";
import { SensorsPage } from "@/components/agriculture/DevicesPages";
import { ColdChainPage } from "@/components/transport/ColdChainPage";
import { SupplierInvoicePreview } from "@/components/purchases/SupplierInvoicePreview";
import { RolesPage } from "@/components/team/RolesPage";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", () => sonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

type User = ReturnType<typeof userEvent.setup>;

const page = <T,>(items: T[]) => ({ items, count: items.length });
const settings = { invoicing: { enabled_payment_methods: ["cash", "bank_transfer"], default_payment_method: "bank_transfer" }, branding: {}, portal: {}, notifications: {} };
const bank = { id: 2, name: "BCR", account_type: "bank", currency: "RON", current_balance: "100.00", is_active: true, is_default: true };
const alfa = { id: 3, name: "Alfa SRL", cui: "RO3", city: "Iași", type: "company", country: "RO", is_active: true, price_list_id: 1 } as unknown as Client;
const goods = { id: 11, code: "P1", name: "Șurub", is_service: false, is_active: true, unit: "buc" };
const depot = (id: number, code: string) => ({ id, code, name: `Depozit ${code}`, is_active: true, kind: "logistics" });
const parcel = { id: 21, name: "Tarla 1", is_active: true };
const machine = { id: 31, name: "Tractor", is_active: true };
const truck = { id: 4, plate_number: "B 44 ABC", is_active: true };

/** The supplier invoice left to settle: 300 of 1.000 paid. */
const received = { id: 51, invoice_number: "FF-51", supplier_id: 6, supplier_name: "Beta SRL", supplier_cui: "RO6", invoice_date: "2026-12-01", total: "1000.00", paid_amount: "300.00", currency: "RON", source: "manual", status: "partial", destination: "" } as SupplierInvoice;
const employee = { id: 5, full_name: "Ion Pop", user_id: 8 } as Employee;
const party = (name: string, cui: string) => ({ name, cui });
const receivedPreview = { id: 51, invoice_number: "FF-51", invoice_date: "2026-12-01", currency: "RON", destination: "", status: "imported", supplier: party("Beta SRL", "RO6"), buyer: party("Firma A", "RO1"), lines: [], subtotal: "840.34", vat_total: "159.66", total: "1000.00" };

function OfferFormWithItsCustomers() {
  const clients = useQuery({ queryKey: ["clients-picker-test"], queryFn: () => clientsApi.list({ is_active: true, limit: 500 }) });
  return <NewOfferForm clients={clients} onClose={() => {}} />;
}

const choose = async (u: User, label: string | RegExp, option: string) => {
  const select = await screen.findByLabelText(label);
  await u.selectOptions(select, await within(select).findByRole("option", { name: option }));
};

interface DialogCase {
  /** The dialog or form as the user finds it. */
  name: string;
  ui: () => ReactElement;
  /** How the user opens it from its screen, when it is not open already. */
  open?: (u: User) => Promise<void>;
  /** Its supporting reads (path → answer): each fails in turn. */
  reads: Record<string, unknown>;
  /** The screen's own reads, which always answer. */
  also?: Record<string, unknown>;
  save: string;
  write: { method: "post" | "patch"; path: string };
  /** What the user enters before saving, once the reads answered. */
  fill?: (u: User) => Promise<void>;
  /** What the write must carry of what was read. */
  sent?: Record<string, unknown>;
}

const cases: DialogCase[] = [
  {
    name: "the collection dialog",
    ui: () => <CollectPaymentDialog open invoice={{ id: 41, document_number: "FCT-0041", client_id: 3, client_name: "Alfa SRL", total: "1210.00", paid_amount: "0", currency: "RON" }} onClose={() => {}} />,
    reads: { "/companies/current/settings": settings, "/conturi-casa": page([bank]), "/plati": page([]) },
    save: "Înregistrează încasarea",
    write: { method: "post", path: "/plati" },
    sent: { method: "bank_transfer", cash_account_id: 2 },
  },
  {
    name: "the supplier invoice's settlement",
    ui: () => <SupplierPaymentDialog invoice={received} onClose={() => {}} />,
    reads: { "/companies/current/settings": settings, "/conturi-casa": page([bank]) },
    save: "Înregistrează plata",
    write: { method: "post", path: "/plati" },
    sent: { method: "bank_transfer", cash_account_id: 2 },
  },
  {
    name: "the customer edit form",
    ui: () => <ClientFormModal isOpen editing={alfa} onClose={() => {}} />,
    reads: { "/companies/current/settings": settings, "/liste-preturi": [{ id: 1, name: "Parteneri" }] },
    save: "Salvează modificările",
    write: { method: "patch", path: "/clienti/3" },
    sent: { price_list_id: 1 },
  },
  {
    name: "the new offer form",
    ui: () => <OfferFormWithItsCustomers />,
    reads: { "/sabloane-oferte": [{ id: 9, name: "Standard", is_default: true }], "/companies/current/settings": settings, "/clienti": page([alfa]) },
    save: "Salvează ofertă",
    write: { method: "post", path: "/oferte" },
    fill: async (u) => {
      await u.selectOptions(screen.getByLabelText("Alege șablon (opțional)"), "9");
      await u.type(screen.getByRole("combobox", { name: "Client *" }), "Alfa");
      await u.click(await screen.findByRole("option", { name: /Alfa SRL/ }));
      await u.type(screen.getByLabelText("Nume rândul 1"), "Consultanță");
    },
    sent: { template_id: 9, client_id: 3 },
  },
  {
    name: "the new order form",
    ui: () => <CustomerOrdersPage />,
    open: async (u) => u.click(await screen.findByRole("button", { name: /Comandă nouă/ })),
    reads: { "/clienti": page([alfa]) },
    also: { "/comenzi-clienti": [] },
    save: "Salvează comanda",
    write: { method: "post", path: "/comenzi-clienti" },
    fill: async (u) => {
      await u.type(screen.getByLabelText("Nr. comandă"), "CMD-1");
      await choose(u, "Client", "Alfa SRL");
      await u.type(screen.getByLabelText("Denumire rândul 1"), "Șurub");
    },
    sent: { client_id: 3 },
  },
  {
    name: "the employee's ERP account",
    ui: () => <AccountDialog employee={employee} onClose={() => {}} />,
    reads: { "/hr/angajati/utilizatori": [{ user_id: 8, name: "Bob Ion", email: "bob@firma.ro", already_linked: true }] },
    save: "Salvează",
    write: { method: "post", path: "/hr/angajati/5/asociaza-user" },
    sent: { user_id: 8 },
  },
  {
    name: "the new journal entry",
    ui: () => <JournalEntryForm onClose={() => {}} />,
    reads: {
      "/contabilitate/accounts": page([
        { id: 1, code: "5311", name: "Casa", is_analytic: true, is_active: true },
        { id: 2, code: "7588", name: "Alte venituri", is_analytic: true, is_active: true },
      ]),
    },
    save: "Înregistrează",
    write: { method: "post", path: "/contabilitate/journal" },
    fill: async (u) => {
      await u.type(screen.getByPlaceholderText("ex: Recepție mărfuri din factura 1234"), "Aport");
      await choose(u, "Cont linia 1", "5311 — Casa");
      await u.type(screen.getByLabelText("Debit linia 1"), "10");
      await choose(u, "Cont linia 2", "7588 — Alte venituri");
      await u.type(screen.getByLabelText("Credit linia 2"), "10");
    },
  },
  {
    name: "the new goods receipt",
    ui: () => <NirPage />,
    open: async (u) => u.click(await screen.findByRole("button", { name: "NIR nou" })),
    reads: { "/furnizori": [{ id: 6, name: "Beta SRL", cui: "RO6" }] },
    also: { "/nir": page([]), "/produse": page([]) },
    save: "Salvează NIR",
    write: { method: "post", path: "/nir" },
    fill: async (u) => {
      await choose(u, "Furnizor *", "Beta SRL (RO6)");
      await u.type(screen.getByLabelText("Produs rândul 1"), "Șurub");
    },
    sent: { supplier_id: 6 },
  },
  {
    name: "the new transfer",
    ui: () => <TransfersPage />,
    open: async (u) => u.click(await screen.findByRole("button", { name: /Transfer nou/ })),
    reads: { "/gestiuni": [depot(1, "G1"), depot(2, "G2")], "/produse": page([goods]) },
    also: { "/transferuri": page([]) },
    save: "Execută transfer",
    write: { method: "post", path: "/transferuri" },
    fill: async (u) => {
      await choose(u, "Din gestiune *", "G1 — Depozit G1");
      await choose(u, "În gestiune *", "G2 — Depozit G2");
      await choose(u, "Produs 1", "P1 — Șurub");
    },
    sent: { from_warehouse_id: 1, to_warehouse_id: 2 },
  },
  {
    name: "the quick stock adjustment",
    ui: () => <StockCountsPage />,
    open: async (u) => u.click(await screen.findByRole("button", { name: /Ajustare rapidă/ })),
    reads: { "/produse": page([goods]), "/gestiuni": [depot(1, "G1")] },
    also: { "/inventariere": page([]) },
    save: "Ajustează",
    write: { method: "post", path: "/stoc/ajustare" },
    fill: async (u) => {
      await choose(u, "Produs *", "P1 — Șurub");
      await choose(u, "Gestiune *", "G1 — Depozit G1");
    },
    sent: { product_id: 11, warehouse_id: 1 },
  },
  {
    name: "the 3PL receipt",
    ui: () => <Logistics3plPage />,
    open: async (u) => u.click(await screen.findByRole("button", { name: /Recepție/ })),
    reads: { "/clienti": page([alfa]), "/produse": page([goods]) },
    also: { "/gestiuni": [depot(7, "L1")], "/logistica/sumar-clienti": [], "/logistica/stoc-clienti": [] },
    save: "Recepționează",
    write: { method: "post", path: "/logistica/receptie" },
    fill: async (u) => {
      await choose(u, "Client (proprietar) *", "Alfa SRL");
      await u.click(screen.getByRole("button", { name: "+ Linie" }));
      await choose(u, "Produs linia 1", "P1 — Șurub");
    },
    sent: { owner_id: 3, warehouse_id: 7 },
  },
  {
    name: "the new driver settlement",
    ui: () => <SettlementsPage />,
    open: async (u) => u.click(await screen.findByRole("button", { name: /Decont nou/ })),
    reads: { "/transport/soferi": page([{ id: 61, full_name: "Vasile Ene", is_active: true }]) },
    also: { "/transport/deconturi/settlements": { items: [] } },
    save: "Salvează decont",
    write: { method: "post", path: "/transport/deconturi/settlements" },
    fill: async (u) => choose(u, "Șofer", "Vasile Ene"),
  },
  {
    name: "the new field work",
    ui: () => <WorksPage />,
    open: async (u) => u.click(await screen.findByRole("button", { name: "Adaugă lucrare" })),
    reads: { "/agricultura/parcele": page([parcel]), "/agricultura/utilaje": page([machine]) },
    also: { "/agricultura/lucrari": page([]), "/agricultura/campanii": page([]) },
    save: "Salvează",
    write: { method: "post", path: "/agricultura/lucrari" },
    fill: async (u) => choose(u, "Parcelă *", "Tarla 1"),
    sent: { parcel_id: 21 },
  },
  {
    name: "the new sensor",
    ui: () => <SensorsPage />,
    open: async (u) => u.click(await screen.findByRole("button", { name: "Adaugă senzor" })),
    reads: { "/agricultura/parcele": page([parcel]), "/agricultura/utilaje": page([machine]) },
    also: { "/agricultura/senzori": page([]) },
    save: "Salvează",
    write: { method: "post", path: "/agricultura/senzori" },
    fill: async (u) => {
      await u.type(screen.getByLabelText("Nume *"), "Umiditate T1");
      await choose(u, "Parcelă", "Tarla 1");
    },
    sent: { parcel_id: 21 },
  },
  {
    name: "the cold-chain profile",
    ui: () => <ColdChainPage />,
    reads: { "/transport/vehicule": page([truck]), "/transport/cold-chain/profiluri": [{ id: 71, vehicle_id: 4, min_temp_c: -20, max_temp_c: -18, is_active: true }] },
    also: { "/transport/cold-chain/abateri": { rows: [] } },
    save: "Adaugă profil",
    write: { method: "post", path: "/transport/cold-chain/profiluri" },
    fill: async (u) => choose(u, "Vehicul", "B 44 ABC"),
    sent: { vehicle_id: 4 },
  },
  {
    name: "the supplier invoice's reception into stock",
    ui: () => <SupplierInvoicePreview invoiceId={51} onClose={() => {}} />,
    open: async (u) => u.click(await screen.findByRole("button", { name: /Recepție în stoc \(NIR\)/ })),
    reads: { "/gestiuni": [depot(1, "G1")] },
    also: { "/facturi-furnizori/51/preview": receivedPreview },
    save: "Confirmă recepția",
    write: { method: "post", path: "/facturi-furnizori/51/classify" },
    fill: async (u) => choose(u, "Gestiune destinație (pentru intrare în stoc)", "Depozit G1 (G1)"),
    sent: { destination: "reception", warehouse_code: "G1" },
  },
  {
    name: "the new role",
    ui: () => <RolesPage />,
    open: async (u) => u.click(await screen.findByRole("button", { name: "Rol nou" })),
    reads: { "/team/permissions": [{ code: "facturi:view", module: "facturi", description: "Vede facturile" }] },
    also: { "/team/roles": [] },
    save: "Creează rol",
    write: { method: "post", path: "/team/roles" },
    fill: async (u) => {
      await u.type(screen.getByLabelText("Nume funcție *"), "Contabil");
      await u.click(screen.getByRole("checkbox", { name: /Vede facturile/ }));
    },
    sent: { name: "Contabil", permissions: ["facturi:view"] },
  },
];

/** The service answering every read of the case; `broken` answers 500 until it is cleared. */
function serve(c: DialogCase) {
  const state = { broken: null as string | null, writes: [] as Record<string, unknown>[] };
  const answers = { ...c.also, ...c.reads };
  service.use(
    ...Object.entries(answers).map(([path, body]) =>
      http.get(`${BROWSER_API}${path}`, () => (state.broken === path ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json(body as object))),
    ),
    http[c.write.method](`${BROWSER_API}${c.write.path}`, async ({ request }) => {
      state.writes.push((await request.json()) as Record<string, unknown>);
      return HttpResponse.json({ id: 99, number: "N-99" }, { status: 201 });
    }),
  );
  return state;
}

const table = cases.flatMap((c) => Object.keys(c.reads).map((read) => [c.name, read, c] as const));

describe("a dialog or form whose supporting read failed", () => {
  it.each(table)("%s with %s failing shows the failure, offers no save and writes nothing; after the retry it saves", async (_name, read, c) => {
    const state = serve(c);
    state.broken = read;
    const u = userEvent.setup();
    renderPage(c.ui());
    await c.open?.(u);

    const alert = await screen.findByText("Eroare la încărcare.");
    expect(alert).toHaveAttribute("role", "alert");
    // No save offered: none drawn, or one that cannot be pressed.
    expect(screen.queryAllByRole("button", { name: c.save }).filter((b) => !(b as HTMLButtonElement).disabled)).toEqual([]);
    expect(state.writes).toEqual([]);

    state.broken = null;
    await u.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    const save = await screen.findByRole("button", { name: c.save });
    expect(screen.queryByText("Eroare la încărcare.")).toBeNull();
    await c.fill?.(u);
    await waitFor(() => expect(save).toBeEnabled());
    await u.click(save);
    await waitFor(() => expect(state.writes).toHaveLength(1));
    if (c.sent) expect(state.writes[0]).toMatchObject(c.sent);
  });
});
