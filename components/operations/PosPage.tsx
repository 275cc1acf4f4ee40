"use client";

import { useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { Plus, Receipt, Trash2 } from "lucide-react";
import { buttonClass, Field, inputClass, PageHeader } from "@/components/purchases/page-parts";
import { posApi, posSessionClosePath, type PosLine } from "@/lib/api/pos";
import { useAuthStore } from "@/lib/auth/store";
import { formNumber } from "@/lib/purchases/product-form";
import { lineAmount, receiptTotal, zeroAsEmpty } from "@/lib/stock/operations-rules";
import { ModuleSwitch } from "./ModuleSwitch";
import { gateReads } from "@/components/ui/read-gate";
import { type SaveWrite, useSaveAction } from "@/components/ui/use-save-action";
import { queuedText } from "@/lib/offline/queued-write";
import { useQueuedWrites } from "@/lib/offline/use-queued-writes";
import { useStoreOnDevice } from "@/lib/offline/prefs";

function CashRegister() {
  const queryClient = useQueryClient();
  const companyId = useAuthStore((s) => s.selectedCompanyId) ?? null;
  const registers = useQuery({ queryKey: ["pos-registers", companyId], queryFn: () => posApi.listRegisters() });
  const sessions = useQuery({ queryKey: ["pos-sessions", companyId, "open"], queryFn: () => posApi.listSessions("open") });
  const register = registers.data?.[0] ?? null;
  const session = sessions.data?.[0] ?? null;
  const [name, setName] = useState("");
  const [quantity, setQuantity] = useState("1");
  const [price, setPrice] = useState(0);
  const [lines, setLines] = useState<PosLine[]>([]);
  const { saving: busy, runSave: runBusyWrite } = useSaveAction();
  const storeOnDevice = useStoreOnDevice();
  const queued = useQueuedWrites(storeOnDevice);

  const run = async (work: SaveWrite, subject?: string) => {
    await runBusyWrite(work, "Eroare.", subject);
  };
  const refetch = () => Promise.all([queryClient.invalidateQueries({ queryKey: ["pos-registers"] }), queryClient.invalidateQueries({ queryKey: ["pos-sessions"] })]);

  // Unread, the page would offer to create a first register or session that may already exist.
  const unread = gateReads([registers, sessions], { loading: <p className="text-sm text-slate-500">Se încarcă…</p> });
  if (unread) return unread;
  if (!register)
    return (
      <button type="button" className={buttonClass.primary} disabled={busy} onClick={() =>
          void run(async (done) => {
            await posApi.createRegister({ name: "Casa 1" });
            done("Casă creată.");
            await refetch();
          })
        }>
        Creează prima casă
      </button>
    );
  if (!session)
    return (
      <button type="button" className={buttonClass.primary} disabled={busy} onClick={() =>
          void run(async (done) => {
            await posApi.openSession(register.id, 0);
            done("Sesiune deschisă.");
            await refetch();
          })
        }>
        Deschide sesiune ({register.name})
      </button>
    );

  // A day whose closing waits in the outbox takes no more sales: the service would refuse them
  // once the closing is delivered before them. Until the outbox is read, nothing is offered.
  const closingQueued = !storeOnDevice ? false : queued === null ? null : queued.some((e) => e.method === "POST" && e.path === posSessionClosePath(session.id));
  if (closingQueued) return <p className="text-sm text-slate-600">{queuedText("închiderea zilei")}</p>;
  const selling = closingQueued === false;

  const add = () => {
    setLines((ls) => [...ls, { name: name.trim(), quantity: formNumber(quantity), unit_price: price, vat_rate: 19 }]);
    setName("");
    setQuantity("1");
    setPrice(0);
  };
  const sell = (method: "cash" | "card") =>
    run(async (done) => {
      const answer = await posApi.createSale(session.id, lines, method);
      done(`Bon #${answer.receipt_number} — ${answer.total} RON`);
      setLines([]);
    }, "bonul");
  const closeDay = () =>
    run(async (done) => {
      const answer = await posApi.closeSession(session.id);
      done(`Raport Z #${answer.z_number}: ${answer.total_sales} RON`);
      await refetch();
    }, "închiderea zilei");

  return (
    <div className="grid gap-4 lg:grid-cols-2">
      <section aria-label="Adaugă produs" className="space-y-3 rounded-xl border border-slate-200 bg-white p-4">
        <h2 className="font-semibold">Adaugă produs</h2>
        <Field label="Denumire">
          <input className={inputClass} value={name} onChange={(e) => setName(e.target.value)} />
        </Field>
        <div className="grid grid-cols-2 gap-2">
          <Field label="Cant.">
            <input type="number" step="0.001" className={inputClass} value={quantity} onChange={(e) => setQuantity(e.target.value)} />
          </Field>
          <Field label="Preț">
            <input type="number" step="0.01" className={inputClass} value={zeroAsEmpty(price)} onChange={(e) => setPrice(formNumber(e.target.value))} />
          </Field>
        </div>
        <button type="button" className={buttonClass.primary} disabled={!name.trim() || price === 0} onClick={add}>
          <Plus className="h-4 w-4" aria-hidden /> Adaugă pe bon
        </button>
      </section>
      <section aria-label="Bon curent" className="space-y-3 rounded-xl border border-slate-200 bg-white p-4">
        <h2 className="flex items-center gap-1 font-semibold">
          <Receipt className="h-4 w-4" aria-hidden /> Bon curent
        </h2>
        {lines.length === 0 ? (
          <p className="text-sm text-slate-500">Bon gol.</p>
        ) : (
          <ul className="divide-y divide-slate-100 text-sm">
            {lines.map((l, i) => (
              <li key={i} className="flex items-center justify-between gap-2 py-1" data-testid="receipt-line">
                <span>
                  {l.name} × {l.quantity}
                </span>
                <span className="flex items-center gap-2">
                  {lineAmount(l).toFixed(2)}
                  <button type="button" aria-label={`Șterge ${l.name}`} className={buttonClass.danger} onClick={() => setLines((ls) => ls.filter((_, j) => j !== i))}>
                    <Trash2 className="h-4 w-4" aria-hidden />
                  </button>
                </span>
              </li>
            ))}
          </ul>
        )}
        <p className="text-right font-semibold">Total: {receiptTotal(lines)} RON</p>
        <div className="flex gap-2">
          <button type="button" className={buttonClass.primary} disabled={lines.length === 0 || busy || !selling} onClick={() => void sell("cash")}>
            Numerar
          </button>
          <button type="button" className={buttonClass.secondary} disabled={lines.length === 0 || busy || !selling} onClick={() => void sell("card")}>
            Card
          </button>
        </div>
        <button type="button" className={buttonClass.secondary} disabled={busy || !selling} onClick={() => void closeDay()}>
          Închide ziua (Raport Z)
        </button>
      </section>
    </div>
  );
}

export function PosPage() {
  return (
    <ModuleSwitch module="pos" queryKey="pos-module" status={() => posApi.moduleStatus()} enable={() => posApi.toggleModule(true)}>
      <div className="space-y-4">
        <PageHeader title="Casă de marcat" />
        <CashRegister />
      </div>
    </ModuleSwitch>
  );
}
