"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { inputClass, primaryButton } from "@/components/documents/form-classes";
import { gateReads } from "@/components/ui/read-gate";
import { ListTable } from "@/components/ui/list-table";
import { priceListsApi, type PriceList } from "@/lib/api/price-lists";
import { productsApi } from "@/lib/api/products";
import { useAuthStore } from "@/lib/auth/store";
import { money2 } from "@/lib/offers/offer-totals";
import { saveAndTell } from "@/components/ui/use-save-action";

export function PriceListsPage() {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const [name, setName] = useState("");
  const [chosen, setChosen] = useState<PriceList | null>(null);
  const [productId, setProductId] = useState("");
  const [price, setPrice] = useState("");

  const lists = useQuery({ queryKey: ["price-lists", companyId], queryFn: () => priceListsApi.list(), enabled: companyId !== null });
  const entries = useQuery({ queryKey: ["price-list-items", chosen?.id ?? null], queryFn: () => priceListsApi.items(chosen!.id), enabled: chosen !== null });
  const products = useQuery({ queryKey: ["products", "price-lists", companyId], queryFn: () => productsApi.list({ limit: 500 }), enabled: chosen !== null });

  if (companyId === null) return <p className="text-sm text-slate-500">Selectați o firmă.</p>;

  const refetchLists = () => Promise.all([queryClient.invalidateQueries({ queryKey: ["price-lists"] }), queryClient.invalidateQueries({ queryKey: ["price-lists-picker"] })]);

  const create = async () => {
    if (!name.trim()) return;
    await saveAndTell(async (done) => {
      await priceListsApi.create({ name: name.trim() });
      done("Listă creată.");
      setName("");
      await refetchLists();
    }, "Eroare.");
  };

  const setItem = async () => {
    if (!chosen || !productId || price.trim() === "" || !Number.isFinite(Number(price))) return;
    await saveAndTell(async (done) => {
      await priceListsApi.setItem(chosen.id, Number(productId), Number(price));
      done("Preț setat.");
      setProductId("");
      setPrice("");
      await Promise.all([queryClient.invalidateQueries({ queryKey: ["price-list-items", chosen.id] }), refetchLists()]);
    }, "Eroare.");
  };

  return (
    <div className="space-y-4">
      <h1 className="text-2xl font-semibold text-slate-900">Liste de prețuri</h1>
      <div className="grid gap-4 md:grid-cols-[18rem_minmax(0,1fr)]">
        <section aria-label="Liste" className="space-y-3 rounded-xl border border-slate-200 bg-white p-4">
          <h2 className="text-sm font-semibold text-slate-800">Liste</h2>
          {gateReads([lists]) ?? (
            <ul className="space-y-1">
              {(lists.data ?? []).map((l) => (
                <li key={l.id}>
                  <button
                    type="button"
                    aria-pressed={chosen?.id === l.id}
                    onClick={() => setChosen(l)}
                    className={`flex w-full items-center justify-between rounded-md px-2 py-1.5 text-left text-sm ${chosen?.id === l.id ? "bg-slate-900 text-white" : "hover:bg-slate-100"}`}
                  >
                    <span>{l.name}</span>
                    <span className="text-xs opacity-70">{l.items ?? 0} produse</span>
                  </button>
                </li>
              ))}
            </ul>
          )}
          <form
            className="flex gap-2"
            onSubmit={(e) => {
              e.preventDefault();
              void create();
            }}
          >
            <input aria-label="Nume listă" placeholder="Nume listă" value={name} onChange={(e) => setName(e.target.value)} className={inputClass} />
            <button type="submit" disabled={!name.trim()} className={primaryButton}>
              Adaugă
            </button>
          </form>
        </section>

        <section aria-label="Prețuri" className="min-w-0 space-y-3 rounded-xl border border-slate-200 bg-white p-4">
          <h2 className="text-sm font-semibold text-slate-800">Prețuri{chosen ? ` — ${chosen.name}` : ""}</h2>
          {!chosen ? (
            <p className="text-sm text-slate-500">Selectați o listă.</p>
          ) : (
            gateReads([entries, products]) ?? (
              <>
                <form
                  className="grid gap-2 sm:grid-cols-[1fr_8rem_auto]"
                  onSubmit={(e) => {
                    e.preventDefault();
                    void setItem();
                  }}
                >
                  <select aria-label="Produs" value={productId} onChange={(e) => setProductId(e.target.value)} className={inputClass}>
                    <option value="">— Produs —</option>
                    {(products.data?.items ?? []).map((p) => (
                      <option key={p.id} value={p.id}>
                        {p.name}
                      </option>
                  ))}
                </select>
                <input aria-label="Preț" placeholder="Preț" type="number" min={0} step="0.01" value={price} onChange={(e) => setPrice(e.target.value)} className={inputClass} />
                <button type="submit" disabled={!productId || price.trim() === ""} className={primaryButton}>
                  Setează
                </button>
              </form>
              {(entries.data ?? []).length === 0 ? (
                <p className="text-sm text-slate-500">Niciun preț în listă.</p>
              ) : (
                <ListTable headers={["Produs", "Preț"]}>
                  {entries.data!.map((e) => (
                    <tr key={e.product_id}>
                      <td className="px-3 py-2">{e.product}</td>
                      <td className="px-3 py-2 tabular-nums">{money2(e.price)}</td>
                    </tr>
                  ))}
                </ListTable>
              )}
            </>
            )
          )}
        </section>
      </div>
    </div>
  );
}
