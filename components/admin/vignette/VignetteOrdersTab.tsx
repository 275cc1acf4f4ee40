"use client";

import { useEffect, useState } from "react";
import { useQuery, useQueryClient } from "@tanstack/react-query";
import { ReadFailure, failedRead } from "@/components/ui/read-gate";
import { BellRing, MonitorSmartphone, RefreshCw } from "lucide-react";
import { toast } from "sonner";
import { SearchField } from "@/components/ui/search-field";
import { adminVignetteOrdersKey, vignetteAdminApi } from "@/lib/api/vignette-admin";
import { ORDERS_PER_PAGE, clampPage, pageCount, pageRangeText } from "@/lib/admin/vignette-desk";
import { vignetteOrderStatusOperatorLabels, vignetteOrderStatuses } from "@/lib/vignette/records";
import { useOrderAlarm } from "./OrderAlarmProvider";
import { VignetteOrderCard } from "./VignetteOrderCard";
import { startSave } from "@/components/ui/use-save-action";

const select = "rounded-md border border-slate-300 bg-white px-2 py-2 text-sm";
const outline = "flex items-center gap-1.5 rounded-md border border-slate-300 bg-white px-3 py-2 text-sm text-slate-700 hover:bg-slate-50";

export function VignetteOrdersTab() {
  const alarm = useOrderAlarm();
  const queryClient = useQueryClient();
  const [status, setStatus] = useState("");
  const [country, setCountry] = useState("");
  const [search, setSearch] = useState("");
  const [page, setPage] = useState(0);
  const armed = alarm?.armed ?? false;
  const q = search.trim();

  const orders = useQuery({
    queryKey: [...adminVignetteOrdersKey, status, country, q, armed],
    queryFn: () => vignetteAdminApi.listOrders({ status, country, q, armed }),
    // Wait for the alarm's flag, so an armed device's first request already says so.
    enabled: alarm === null || alarm.hydrated,
  });
  const rows = orders.data ?? [];
  const total = rows.length;

  useEffect(() => {
    setPage((p) => clampPage(p, total));
  }, [total]);

  const changeFilter = (apply: () => void) => {
    apply();
    setPage(0);
  };

  const testRing = async () => {
    const outcome = startSave();
    try {
      const answer = await vignetteAdminApi.testRing();
      if (!answer.push_configured) toast.error("Push-ul nu e configurat pe platformă (APNs/FCM).");
      else if (answer.devices === 0) toast.error("Niciun dispozitiv înregistrat. Deschide appul pe telefon și loghează-te ca acest admin.");
      else outcome.done(`Sonerie de test pornită către ${answer.devices} dispozitiv(e) — sună la interval până redeschizi lista de comenzi.`);
    } catch {
      toast.error("Eroare la trimiterea soneriei de test.");
    }
  };

  const pages = pageCount(total);
  const shownPage = clampPage(page, total);
  const shown = rows.slice(shownPage * ORDERS_PER_PAGE, (shownPage + 1) * ORDERS_PER_PAGE);

  return (
    <div className="space-y-4 pt-4">
      <div className="flex flex-wrap items-center gap-2">
        <select aria-label="Stare" className={select} value={status} onChange={(e) => changeFilter(() => setStatus(e.target.value))}>
          <option value="">Toate stările</option>
          {vignetteOrderStatuses.map((s) => (
            <option key={s} value={s}>
              {vignetteOrderStatusOperatorLabels[s]}
            </option>
          ))}
          <option value="clarifying">⚠ Necesită clarificări</option>
        </select>
        <select aria-label="Țară" className={select} value={country} onChange={(e) => changeFilter(() => setCountry(e.target.value))}>
          <option value="">Toate țările</option>
          <option value="BG">🇧🇬 Bulgaria</option>
          <option value="RO">🇷🇴 România</option>
          <option value="POD">🌉 Trecere pod Fetești</option>
        </select>
        <SearchField
          className="relative block min-w-[16rem] flex-1"
          value={search}
          onChange={(v) => changeFilter(() => setSearch(v))}
          placeholder="Caută nr. înmatriculare sau email…"
          label="Caută nr. înmatriculare sau email…"
        />
        <button type="button" className={outline} onClick={() => void queryClient.invalidateQueries({ queryKey: adminVignetteOrdersKey })}>
          <RefreshCw className="h-4 w-4" aria-hidden />
          Reîmprospătează
        </button>
        <button type="button" className={outline} onClick={testRing}>
          <MonitorSmartphone className="h-4 w-4" aria-hidden />
          Testează soneria
        </button>
        {alarm ? (
          <button
            type="button"
            aria-pressed={alarm.armed}
            onClick={alarm.toggleArmed}
            title={
              alarm.armed
                ? "Alarma sonoră e pornită: la comandă nouă apare popup + sunet repetat până apeși „Preluare comandă”. Click pentru oprire."
                : "Pornește alarma sonoră în acest tab: popup + sunet repetat la fiecare comandă nouă, iar ecranul nu intră în standby."
            }
            className={`flex items-center gap-1.5 rounded-md px-3 py-2 text-sm font-medium ${alarm.armed ? "bg-red-600 text-white hover:bg-red-700" : "border border-slate-300 bg-white text-slate-700 hover:bg-slate-50"}`}
          >
            <BellRing className="h-4 w-4" aria-hidden />
            {alarm.armed ? "Alarmă activă" : "Activează alarma"}
          </button>
        ) : null}
        {alarm?.wakeLockActive ? <span className="text-lg" role="img" aria-label="Ecranul nu intră în standby" title="Ecranul nu intră în standby">☀</span> : null}
      </div>

      {alarm?.armed && alarm.audioBlocked ? (
        <p className="rounded-md border border-amber-300 bg-amber-50 px-3 py-2 text-sm text-amber-800">
          🔇 Browserul a blocat sunetul după reîncărcarea paginii — fă un click oriunde în pagină ca alarma să poată suna din nou.
        </p>
      ) : null}

      {failedRead(orders) ? (
        <ReadFailure error={orders.error} onRetry={() => orders.refetch()} />
      ) : orders.isPending && (alarm === null || alarm.hydrated) ? (
        <p className="py-10 text-center text-sm text-slate-500">Se încarcă...</p>
      ) : total === 0 ? (
        <p className="py-10 text-center text-sm text-slate-500">Nicio comandă.</p>
      ) : (
        <ul className="space-y-2">
          {shown.map((order) => (
            <li key={order.id}>
              <VignetteOrderCard order={order} />
            </li>
          ))}
        </ul>
      )}

      {pages > 1 ? (
        <nav aria-label="Pagini" className="flex flex-wrap items-center justify-between gap-2 text-sm text-slate-600">
          <span>{pageRangeText(shownPage, total)}</span>
          <div className="flex items-center gap-2">
            <button type="button" className={outline} disabled={shownPage === 0} onClick={() => setPage(shownPage - 1)}>
              Înapoi
            </button>
            <span>{`${shownPage + 1} / ${pages}`}</span>
            <button type="button" className={outline} disabled={shownPage >= pages - 1} onClick={() => setPage(shownPage + 1)}>
              Înainte
            </button>
          </div>
        </nav>
      ) : null}
    </div>
  );
}
