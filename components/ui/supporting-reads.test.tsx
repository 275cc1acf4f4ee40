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
import { VehicleDetailPage } from "@/components/transport/fleet/VehicleDetailPage";
import { ProductionPage } from "@/components/stock/ProductionPage";
import { StockReportsPage } from "@/components/stock/StockReportsPage";
import { LotsPage } from "@/components/stock/LotsPage";
import { CompletePlanDialog, FleetMaintenancePage } from "@/components/transport/upkeep/FleetMaintenancePage";
import { ShipmentDialog } from "@/components/transport/shipments/ShipmentsPage";
import { VignettesBox } from "@/components/transport/taxes/VignettesBox";
import { TransportStaffPage } from "@/components/transport/TransportStaffPage";
import { TeamMembersPage } from "@/components/team/TeamMembersPage";
import { MigrationImportPage } from "@/components/migration/MigrationImportPage";
import { vehiclesApi, type Vehicle } from "@/lib/api/vehicles";
import { LeasingPage } from "@/components/assets/LeasingPage";
import { VehicleCostsDrawer } from "@/components/transport/fleet/VehicleCostsDrawer";
import { EntityPicker } from "@/components/agenda/EntityPicker";
import type { MaintenancePlan } from "@/lib/api/maintenance";
import { ContractsPage } from "@/components/contracts/ContractsPage";
import { TenantUsersDialog } from "@/components/admin/platform/tenants/TenantUsersDialog";
import { TachographPage } from "@/components/transport/hours/TachographPage";
import { VelmoraSection } from "@/components/integrations/VelmoraSection";
import { CropsPage } from "@/components/agriculture/CropsPage";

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
  {
    name: "the new contract form",
    ui: () => <ContractsPage />,
    open: async (u) => u.click(await screen.findByRole("button", { name: /Adaugă contract/ })),
    reads: { "/clienti": page([alfa]), "/sabloane-contracte": page([{ id: 7, name: "Prestări servicii", category: "servicii", content: "<p>Text</p>", is_active: true }]) },
    also: { "/contracte": page([]) },
    save: "Creează și deschide editor",
    write: { method: "post", path: "/contracte" },
    fill: async (u) => {
      await choose(u, "Client *", "Alfa SRL (RO3)");
      await choose(u, "Șablon (opțional)", "Prestări servicii (servicii)");
    },
    sent: { client_id: 3 },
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

describe("a record that is not there", () => {
  const missing = (detail: string) => HttpResponse.json({ detail, code: "not_found" }, { status: 404 });
  const count = { id: 8, number: "INV-8", count_date: "2026-12-01", warehouse_code: "G1", status: "draft", items: [] };

  it.each<[string, () => ReactElement, string, string, string, (u: User) => Promise<void>]>([
    [
      "the stock count dialog",
      () => <StockCountsPage />,
      "/inventariere/8",
      "Inventarierea nu a fost găsită.",
      "Închide",
      async (u) => u.click(await screen.findByRole("button", { name: /Deschide/ })),
    ],
    ["the received invoice's preview", () => <SupplierInvoicePreview invoiceId={51} onClose={() => {}} />, "/facturi-furnizori/51/preview", "Factura furnizor nu a fost găsită.", "Închide", async () => {}],
    ["a vehicle's page", () => <VehicleDetailPage />, "/transport/vehicule/9999/detaliu", "Vehiculul nu a fost găsit.", "Înapoi la flotă", async () => {}],
    [
      "a campaign's detail",
      () => <CropsPage />,
      "/agricultura/campanii/23/detaliu",
      "Campania nu a fost găsită.",
      "Închide",
      async (u) => u.click(await screen.findByRole("button", { name: "Detaliu campanie" })),
    ],
  ])("%s shows the service's not-found text and the way back, never a retry", async (_name, ui, read, text, back, open) => {
    let asked = 0;
    service.use(
      http.get(`${BROWSER_API}/inventariere`, () => HttpResponse.json(page([count]))),
      http.get(`${BROWSER_API}/agricultura/campanii`, () => HttpResponse.json(page([{ ...campaign, parcel_name: "Tarla 1", area_ha: "10", bbch_stage: null, expected_yield_kg: null, actual_yield_kg: null, status: "active" }]))),
      http.get(`${BROWSER_API}${read}`, () => (asked++, missing(text))),
    );
    window.history.pushState({}, "", "/transport/flota/9999/");
    try {
      const u = userEvent.setup();
      renderPage(ui());
      await open(u);
      expect((await screen.findByRole("alert")).textContent).toBe(text);
      expect(screen.queryByRole("button", { name: "Încearcă din nou" })).toBeNull();
      expect(screen.getAllByRole(back === "Închide" ? "button" : "link", { name: back }).length).toBeGreaterThan(0);
      expect(asked).toBe(1);
    } finally {
      window.history.pushState({}, "", "/");
    }
  });
});

function VignettesWithTheFleet() {
  const vehicles = useQuery({ queryKey: ["fleet-test"], queryFn: () => vehiclesApi.list({ active_only: true, limit: 200 }) });
  return <VignettesBox vehicles={vehicles} />;
}

const recipe = { id: 41, name: "Pâine", finished_product_id: 11, finished_product_name: "Pâine albă", is_active: true };
const serviceDepot = { ...depot(9, "SRV"), kind: "service" };
const filter = { id: 77, name: "Filtru ulei", available: 3, unit: "buc", unit_cost: 40 };
const plan = { id: 5, vehicle_id: 4, vehicle_plate: "B 44 ABC", name: "Revizie", maintenance_type: "service", interval_km: 30000, interval_days: null, next_due_km: null, next_due_at: null, km_remaining: null, days_remaining: null, current_odometer_km: 1000, status: "ok" } as MaintenancePlan;
const shipment = { id: 15, code: "EXP-15", status: "draft", notes: "", total_weight_kg: 0, total_pallets: 0, trip_codes: [], lines: [], costing: { total_trip_cost: "0", cost_per_ton: null, cost_per_pallet: null, currency: "RON" } };
const vignetteCountries = [{ country_code: "BG", country: "Bulgaria", flag: "", currency: "RON", api_enabled: true }];
const vignetteCatalog = {
  is_active: true,
  api_enabled: true,
  country_code: "BG",
  country: "Bulgaria",
  flag: "",
  currency: "RON",
  vehicle_categories: [{ code: "car", label: "Autoturism" }],
  durations: [{ code: "d7", label: "7 zile", days: 7, base_price: "32.00", service_fee: "0.10", stripe_fee: "0.20", total_price: "32.30" }],
};
const campaign = { id: 23, parcel_id: 21, crop_name: "Grâu", season_year: 2026 };

interface LaterCase {
  name: string;
  ui: () => ReactElement;
  open?: (u: User) => Promise<void>;
  /** The read that fails, and its answer once it answers. */
  read: [string, unknown];
  /** The screen's other reads, which always answer. */
  also?: Record<string, unknown>;
  /** The choice that starts the read, for one that waits for it. */
  choose?: (u: User) => Promise<void>;
  save: string;
  write: { method: "post"; path: string };
  /** What the user enters after the retry, from what was read. */
  fill?: (u: User) => Promise<void>;
  sent: Record<string, unknown>;
}

const tenantDetail = {
  tenant: { id: 1, name: "Agro Demo SRL", is_platform: false, sms_enabled: false, sms_sent_count: 0, sms_unbilled_cents: 0, sms_currency: "RON" },
  users: [],
};

const laterCases: LaterCase[] = [
  {
    // Without the tenant's roles the picker would offer only its default, the company's administrator.
    name: "the tenant's new user and its roles",
    ui: () => <TenantUsersDialog tenantId={1} name="Agro Demo SRL" onClose={() => {}} />,
    read: ["/admin/tenants/1/roles", [{ slug: "admin_firma", name: "Administrator" }, { slug: "contabil", name: "Contabil" }]],
    also: { "/admin/tenants/1": tenantDetail },
    save: "Trimite invitație",
    write: { method: "post", path: "/admin/tenants/1/users" },
    fill: async (u) => {
      await u.click(await screen.findByRole("button", { name: "Adaugă user" }));
      await u.type(screen.getByLabelText("Email *"), "nou@agro.ro");
      await choose(u, "Rol", "Contabil (contabil)");
    },
    sent: { email: "nou@agro.ro", role_slug: "contabil", send_invitation: true },
  },
  {
    name: "the production order form's recipes",
    ui: () => <ProductionPage />,
    open: async (u) => u.click(await screen.findByRole("button", { name: /Comandă producție/ })),
    read: ["/retete", page([recipe])],
    also: { "/comenzi-productie": page([]), "/gestiuni": [depot(1, "G1"), depot(2, "G2")], "/stoc/um": [] },
    save: "Salvează (ciornă)",
    write: { method: "post", path: "/comenzi-productie" },
    fill: async (u) => {
      await choose(u, "Rețetă *", "Pâine → Pâine albă");
      await choose(u, "Din gestiune *", "G1");
      await choose(u, "În gestiune *", "G2");
    },
    sent: { recipe_id: 41, source_warehouse_id: 1, destination_warehouse_id: 2 },
  },
  {
    name: "the new lot's product search",
    ui: () => <LotsPage />,
    open: async (u) => u.click(await screen.findByRole("button", { name: /Lot nou/ })),
    read: ["/produse", page([goods])],
    also: { "/loturi": [], "/loturi/alerte": [] },
    save: "Salvează",
    write: { method: "post", path: "/loturi" },
    fill: async (u) => {
      await u.selectOptions(await screen.findByLabelText("Produse găsite"), await screen.findByRole("option", { name: "P1 — Șurub" }));
      await u.type(screen.getByLabelText("Cod lot / serie"), "L-1");
    },
    sent: { product_id: 11, lot_code: "L-1" },
  },
  ...(["the new repair", "the completed maintenance"] as const).flatMap((name) =>
    (
      [
        ["service warehouses", "/gestiuni", [serviceDepot]],
        ["spare parts", "/transport/mentenanta/piese", [filter]],
      ] as const
    ).map(([what, path, answer]): LaterCase => {
      const other = path === "/gestiuni" ? { "/transport/mentenanta/piese": [filter] } : { "/gestiuni": [serviceDepot] };
      return {
        name: `${name}'s ${what}`,
        ui: () => (name === "the new repair" ? <FleetMaintenancePage /> : <CompletePlanDialog companyId={1} plan={plan} onClose={() => {}} />),
        open: name === "the new repair" ? async (u) => u.click(await screen.findByRole("button", { name: /Intervenție nouă/ })) : undefined,
        read: [path, answer],
        also: { ...other, "/transport/vehicule": page([truck]), "/transport/mentenanta/planuri": [], "/transport/mentenanta/istoric": [] },
        choose: path === "/gestiuni" ? undefined : async (u) => choose(u, "Gestiune service", "SRV · Depozit SRV"),
        save: "Salvează",
        write: { method: "post", path: name === "the new repair" ? "/transport/mentenanta/istoric" : "/transport/mentenanta/planuri/5/efectuat" },
        fill: async (u) => {
          if (name === "the new repair") await choose(u, "Vehicul *", "B 44 ABC");
          if (path === "/gestiuni") await choose(u, "Gestiune service", "SRV · Depozit SRV");
          await u.click(await screen.findByRole("button", { name: /Filtru ulei/ }));
        },
        sent: { parts: [expect.objectContaining({ product_id: 77, warehouse_id: 9 })] },
      };
    }),
  ),
  {
    name: "the shipment's trip picker",
    ui: () => <ShipmentDialog row={shipment} onClose={() => {}} />,
    read: ["/transport/curse", page([{ id: 3, code: "TR-3" }])],
    also: { "/transport/expeditii/15": shipment },
    save: "Atașează",
    write: { method: "post", path: "/transport/expeditii/15/curse" },
    fill: async (u) => choose(u, "Atașează cursă", "TR-3"),
    sent: { trip_id: 3 },
  },
  {
    name: "the vignette box's vehicle picker",
    ui: () => <VignettesWithTheFleet />,
    read: ["/transport/vehicule", page([truck])],
    also: { "/vignette/tenant/countries": vignetteCountries, "/vignette/tenant/catalog": vignetteCatalog, "/vignette/tenant/orders": [] },
    choose: async (u) => choose(u, "1. Durată", "7 zile — 32,30 RON"),
    save: "Plătește din contul LOM",
    write: { method: "post", path: "/vignette/tenant/order" },
    fill: async (u) => choose(u, "2. Vehicul", "B 44 ABC"),
    sent: { plate_number: "B 44 ABC", duration_code: "d7" },
  },
  {
    name: "the new field work's campaigns after a parcel",
    ui: () => <WorksPage />,
    open: async (u) => u.click(await screen.findByRole("button", { name: "Adaugă lucrare" })),
    read: ["/agricultura/campanii", page([campaign])],
    also: { "/agricultura/parcele": page([parcel]), "/agricultura/utilaje": page([machine]), "/agricultura/lucrari": page([]) },
    choose: async (u) => choose(u, "Parcelă *", "Tarla 1"),
    save: "Salvează",
    write: { method: "post", path: "/agricultura/lucrari" },
    fill: async (u) => choose(u, "Campanie (opțional)", "Grâu (2026)"),
    sent: { parcel_id: 21, crop_cycle_id: 23 },
  },
  ...(
    [
      ["Șofer din angajat", "/transport/personal/sofer-din-angajat"],
      ["Dispecer din angajat", "/transport/personal/dispecer-din-angajat"],
    ] as const
  ).map(
    ([button, path]): LaterCase => ({
      name: `"${button}"`,
      ui: () => <TransportStaffPage />,
      open: async (u) => u.click(await screen.findByRole("button", { name: new RegExp(button) })),
      read: ["/transport/personal/angajati-eligibili", [{ id: 5, full_name: "Ion Pop", position: "Șofer", email: "ion@firma.ro", phone: "" }]],
      also: { "/transport/personal": { drivers: [], dispatchers: [] } },
      save: "Desemnează",
      write: { method: "post", path },
      fill: async (u) => {
        await choose(u, "Angajat", "Ion Pop (Șofer)");
        if (path.includes("dispecer")) await u.type(screen.getByLabelText("Parolă inițială"), "Parola-Lunga-2026!");
      },
      sent: { employee_id: 5 },
    }),
  ),
  {
    name: "the roles of \"Invită utilizator\"",
    ui: () => <TeamMembersPage />,
    open: async (u) => u.click(await screen.findByRole("button", { name: "Invită utilizator" })),
    read: ["/team/roles", [{ id: 1, slug: "contabil", name: "Contabil", is_system: false }]],
    also: { "/team/members": [] },
    save: "Trimite invitație",
    write: { method: "post", path: "/team/invite" },
    fill: async (u) => u.type(screen.getByLabelText(/Email/), "ana@firma.ro"),
    sent: { email: "ana@firma.ro", role_slug: "contabil" },
  },
  {
    name: "the destination warehouse of \"Stoc inițial\"",
    ui: () => <MigrationImportPage />,
    read: ["/gestiuni", [depot(1, "G1")]],
    choose: async (u) => u.click(await screen.findByRole("radio", { name: "Stoc inițial" })),
    save: "Importă",
    write: { method: "post", path: "/import/stoc-initial" },
    fill: async (u) => {
      await choose(u, "Gestiune destinație", "Depozit G1");
      await u.upload(screen.getByLabelText("Fișier CSV"), new File(["cod,cantitate,pret\nP1,1,2\n"], "stoc.csv", { type: "text/csv" }));
    },
    sent: { warehouse_id: "1" },
  },
];

/** The service answering the case's reads; `broken` fails the one read until cleared; the write's body, or its query for a file. */
function serveLater(c: LaterCase) {
  const state = { broken: true, writes: [] as Record<string, unknown>[] };
  const [readPath, readAnswer] = c.read;
  service.use(
    http.get(`${BROWSER_API}${readPath}`, () => (state.broken ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json(readAnswer as object))),
    ...Object.entries(c.also ?? {}).map(([path, body]) => http.get(`${BROWSER_API}${path}`, () => HttpResponse.json(body as object))),
    http[c.write.method](`${BROWSER_API}${c.write.path}`, async ({ request }) => {
      const file = (request.headers.get("content-type") ?? "").startsWith("multipart/");
      state.writes.push(file ? Object.fromEntries(new URL(request.url).searchParams) : ((await request.json()) as Record<string, unknown>));
      return HttpResponse.json({ id: 99, message: "Gata.", token: "t", order_id: 1, status: "emitted", created: 1, errors: 0 }, { status: 201 });
    }),
  );
  return state;
}

describe("a read outside the form's gate, or one that starts after a choice", () => {
  it.each(laterCases.map((c) => [c.name, c] as const))("%s failing shows the failure beside what it fills and no enabled save; after the retry the save carries what was read", async (_name, c) => {
    const state = serveLater(c);
    const u = userEvent.setup();
    renderPage(c.ui());
    await c.open?.(u);
    await c.choose?.(u);

    const alert = await screen.findByText("Eroare la încărcare.");
    expect(alert).toHaveAttribute("role", "alert");
    expect(screen.queryAllByRole("button", { name: c.save }).filter((b) => !(b as HTMLButtonElement).disabled)).toEqual([]);

    state.broken = false;
    await u.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    await waitFor(() => expect(screen.queryByText("Eroare la încărcare.")).toBeNull());
    await c.fill?.(u);
    const save = await screen.findByRole("button", { name: c.save });
    await waitFor(() => expect(save).toBeEnabled());
    await u.click(save);
    await waitFor(() => expect(state.writes).toHaveLength(1));
    expect(state.writes[0]).toMatchObject(c.sent);
  });
});

const installment = { seq: 1, due_date: "2027-01-15", principal: "900.00", interest: "41.00", total: "941.00" };
const costSummary = { grand_total: "1500.00", cost_per_km: null, currency: "RON", by_category: [], distance_km: 0 };
const fleetTruck = { id: 4, plate_number: "B 44 ABC", is_active: true } as unknown as Vehicle;

describe("a read that fills a box, not a form", () => {
  it.each<[string, () => ReactElement, ((u: User) => Promise<void>) | null, string, unknown, Record<string, unknown>, string | RegExp]>([
    [
      "the leasing schedule",
      () => <LeasingPage />,
      async (u) => u.click(await screen.findByRole("button", { name: /LS-1/ })),
      "/mijloace-fixe/leasing/7/grafic",
      { total_interest: "41.00", installments: [installment] },
      { "/mijloace-fixe/leasing": [{ id: 7, contract_number: "LS-1", lessor: "BT Leasing", principal: "900.00", currency: "RON", months: 1 }] },
      "Dobândă totală: 41.00 RON",
    ],
    [
      "the expiry box on /loturi",
      () => <LotsPage />,
      null,
      "/loturi/alerte",
      [{ id: 1, product_name: "Lapte", lot_code: "L-9", expiry_date: "2026-12-20", expiry_status: "expiring", quantity: 2 }],
      { "/loturi": [] },
      /1 lot\(uri\) cu stoc care expiră/,
    ],
    ["the vehicle costs summary", () => <VehicleCostsDrawer vehicle={fleetTruck} onClose={() => {}} />, null, "/transport/vehicule/4/costuri", costSummary, {}, "1500.00 RON"],
    [
      "the vehicle's expenses",
      () => <VehicleCostsDrawer vehicle={fleetTruck} onClose={() => {}} />,
      async (u) => u.click(await screen.findByRole("tab", { name: "Cheltuieli" })),
      "/transport/cheltuieli",
      [],
      { "/transport/vehicule/4/costuri": costSummary },
      "Nicio cheltuială. Adaugă asigurare/taxe.",
    ],
    [
      "the vehicle's documents",
      () => <VehicleCostsDrawer vehicle={fleetTruck} onClose={() => {}} />,
      async (u) => u.click(await screen.findByRole("tab", { name: "Documente" })),
      "/transport/conformitate",
      [],
      { "/transport/vehicule/4/costuri": costSummary },
      "Niciun document. Adaugă ITP/RCA.",
    ],
    [
      "the tachograph device's settings",
      () => <TachographPage />,
      async (u) => u.click(await screen.findByRole("button", { name: /Config FMC650/ })),
      "/transport/tahograf/config",
      { instructions: "Configurați serverul.", ingest_path: "/ingest/ddd", tenant_id: 1, secret_configured: true, driver_card_limit_days: 28, vehicle_unit_limit_days: 90 },
      { "/transport/tahograf/status": [] },
      "Endpoint: /ingest/ddd",
    ],
    ["the webshop section", () => <VelmoraSection />, null, "/integrations/velmora/status", { available: true, connected: false }, {}, "Velmora Webshop"],
    ["the agenda card's link search", () => <EntityPicker onPick={() => {}} />, async (u) => u.type(screen.getByLabelText("Caută înregistrare"), "alfa"), "/clienti", page([]), {}, "Niciun rezultat."],
    ["the stock card's product filter", () => <StockReportsPage />, null, "/produse", page([goods]), { "/gestiuni": [depot(1, "G1")], "/stoc/miscari": page([]) }, "P1 — Șurub"],
    ["the stock card's warehouse filter", () => <StockReportsPage />, null, "/gestiuni", [depot(1, "G1")], { "/produse": page([goods]), "/stoc/miscari": page([]) }, "G1 — Depozit G1"],
  ])("%s failing shows the failure with its retry, never an empty box; the retry shows the answer", async (_name, ui, open, read, answer, also, shown) => {
    let broken = true;
    service.use(
      http.get(`${BROWSER_API}${read}`, () => (broken ? HttpResponse.json({}, { status: 500 }) : HttpResponse.json(answer as object))),
      ...Object.entries(also).map(([path, body]) => http.get(`${BROWSER_API}${path}`, () => HttpResponse.json(body as object))),
    );
    const u = userEvent.setup();
    renderPage(ui());
    await open?.(u);
    expect(await screen.findByText("Eroare la încărcare.")).toHaveAttribute("role", "alert");
    expect(screen.queryByText(shown)).toBeNull();
    broken = false;
    await u.click(screen.getByRole("button", { name: "Încearcă din nou" }));
    expect(await screen.findByText(shown)).toBeTruthy();
    expect(screen.queryByText("Eroare la încărcare.")).toBeNull();
  });
});
