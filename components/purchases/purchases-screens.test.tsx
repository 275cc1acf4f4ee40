import { act, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { http, HttpResponse } from "msw";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { navigationMock, renderPage, resetPageMocks, toasts } from "@/components/auth/test-support";
import { BROWSER_API, resetWorld, signIn, startTestService } from "@/lib/api/testing";
import { ProductSearchInput } from "./ProductSearchInput";
import { ExpenseFormDialog, ReceiptPhotoDialog } from "./ExpenseDialogs";

vi.mock("next/navigation", () => navigationMock());
vi.mock("sonner", async () => (await import("@/components/invoices/test-support")).invoiceSonnerMock());

const service = startTestService();

beforeEach(async () => {
  await resetWorld();
  resetPageMocks();
  signIn();
});

describe("the product field of a receipt line", () => {
  afterEach(() => vi.useRealTimers());

  it("sends nothing for one character and one search for eight products 250 ms after the last keystroke", async () => {
    vi.useFakeTimers({ shouldAdvanceTime: false });
    const searches: string[] = [];
    service.use(
      http.get(`${BROWSER_API}/produse`, ({ request }) => {
        searches.push(new URL(request.url).search);
        return HttpResponse.json({ items: [], count: 0 });
      }),
    );
    let text = "";
    const onText = (t: string) => (text = t);
    const { rerender } = render(<ProductSearchInput label="Produs" value={text} onText={onText} onPick={() => {}} />);
    const type = (value: string) => {
      fireEvent.change(screen.getByLabelText("Produs"), { target: { value } });
      rerender(<ProductSearchInput label="Produs" value={text} onText={onText} onPick={() => {}} />);
    };
    type("a");
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(searches).toEqual([]);
    type("ab");
    await act(() => vi.advanceTimersByTimeAsync(200));
    type("abc");
    await act(() => vi.advanceTimersByTimeAsync(249));
    expect(searches).toEqual([]);
    expect(screen.getByText("Se caută...")).toBeTruthy();
    await act(() => vi.advanceTimersByTimeAsync(1));
    vi.useRealTimers();
    await screen.findByText("Niciun produs. Se folosește textul scris.");
    expect(searches).toEqual(["?q=abc&limit=8"]);
  });

  it("treats a failed search as no hit", async () => {
    service.use(http.get(`${BROWSER_API}/produse`, () => HttpResponse.json({ detail: "x" }, { status: 500 })));
    render(<ProductSearchInput label="Produs" value="ciment" onText={() => {}} onPick={() => {}} />);
    fireEvent.focus(screen.getByLabelText("Produs"));
    await screen.findByText("Niciun produs. Se folosește textul scris.", {}, { timeout: 3000 });
  });
});

describe("the receipt photo expense", () => {
  it("keeps the created expense when the upload fails, so saving again uploads to it instead of creating a second", async () => {
    const creates: unknown[] = [];
    const uploads: string[] = [];
    let failUpload = true;
    service.use(
      http.get(`${BROWSER_API}/furnizori`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/cheltuieli`, () => HttpResponse.json({ items: [], count: 0 })),
      http.post(`${BROWSER_API}/cheltuieli`, async ({ request }) => {
        creates.push(await request.json());
        return HttpResponse.json({ id: 41, description: "Bon combustibil" }, { status: 201 });
      }),
      http.post(`${BROWSER_API}/cheltuieli/:id/document`, ({ params }) => {
        uploads.push(String(params.id));
        return failUpload ? HttpResponse.json({ detail: "Spațiu plin" }, { status: 507 }) : HttpResponse.json({ id: 41 });
      }),
    );
    const onClose = vi.fn();
    renderPage(<ReceiptPhotoDialog onClose={onClose} />);
    const photo = new File([new Uint8Array(1000)], "bon.jpg", { type: "image/jpeg" });
    URL.createObjectURL = vi.fn(() => "blob:bon");
    URL.revokeObjectURL = vi.fn();
    fireEvent.change(await screen.findByLabelText("Poză bon"), { target: { files: [photo] } });
    await screen.findByText("Fă altă poză");
    fireEvent.change(screen.getByPlaceholderText("0,00"), { target: { value: "12,50" } });
    const save = screen.getByRole("button", { name: "Salvează cheltuiala" });
    fireEvent.click(save);
    await waitFor(() => expect(toasts.error).toHaveBeenCalledWith("Spațiu plin"));
    expect(onClose).not.toHaveBeenCalled();

    failUpload = false;
    await waitFor(() => expect(save.hasAttribute("disabled")).toBe(false));
    fireEvent.click(save);
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(creates).toEqual([{ description: "Bon combustibil", category: "combustibil", expense_date: expect.any(String), amount_with_vat: 12.5 }]);
    expect(uploads).toEqual(["41", "41"]);
    expect(toasts.success).toHaveBeenCalledWith("Cheltuiala a fost creată cu bonul atașat.");
  });

  it("keeps the save button off for an amount of 0", async () => {
    service.use(http.get(`${BROWSER_API}/furnizori`, () => HttpResponse.json([])));
    renderPage(<ReceiptPhotoDialog onClose={() => {}} />);
    fireEvent.change(await screen.findByPlaceholderText("0,00"), { target: { value: "0" } });
    expect(screen.getByRole("button", { name: "Salvează cheltuiala" }).hasAttribute("disabled")).toBe(true);
  });
});

describe("the expense form", () => {
  it("saves a paid expense without touching its status", async () => {
    const patches: Record<string, unknown>[] = [];
    service.use(
      http.get(`${BROWSER_API}/furnizori`, () => HttpResponse.json([])),
      http.get(`${BROWSER_API}/cheltuieli`, () => HttpResponse.json({ items: [], count: 0 })),
      http.patch(`${BROWSER_API}/cheltuieli/:id`, async ({ request }) => {
        patches.push((await request.json()) as Record<string, unknown>);
        return HttpResponse.json({ id: 2 });
      }),
    );
    const paid = { id: 2, description: "Motorină", category: "combustibil", expense_date: "2026-12-01", supplier_id: null, supplier_name: null, reference_document: "", amount_no_vat: "10.10", vat_amount: "2.12", amount_with_vat: "12.22", currency: "RON", status: "paid", is_recurring: false };
    const onClose = vi.fn();
    renderPage(<ExpenseFormDialog expense={paid} onClose={onClose} />);
    await screen.findByText("Total: 12.22 RON");
    fireEvent.click(screen.getByRole("button", { name: "Salvează" }));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(patches[0]).toMatchObject({ amount_with_vat: 12.22, recurrence_interval: "" });
    expect(patches[0]).not.toHaveProperty("status");
  });
});
