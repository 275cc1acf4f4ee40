"use client";

import { useEffect, useState } from "react";
import { useQuery } from "@tanstack/react-query";
import { LoaderCircle, Search } from "lucide-react";
import { hintClass, inputClass, labelClass, secondaryButton } from "@/components/documents/form-classes";
import { companyLookupApi, type CompanyLookupResult } from "@/lib/api/company-lookup";
import { looksLikeRomanianTaxId, searchableText, showsLookupButton } from "@/lib/sales/company-lookup";
import { clientCountries, countryFlag } from "./client-form";
import { SuggestionOption } from "@/components/ui/suggestion-option";

const SEARCH_DELAY_MS = 250;

function useSettled(text: string, delay: number): string {
  const [settled, setSettled] = useState(text);
  useEffect(() => {
    const timer = setTimeout(() => setSettled(text), delay);
    return () => clearTimeout(timer);
  }, [text, delay]);
  return settled;
}

/** Country and tax id, with the register search (Romania) and the lookup button. */
export function TaxIdField({
  country,
  value,
  onCountry,
  onChange,
  onPick,
  onLookup,
  lookingUp,
}: {
  country: string;
  value: string;
  onCountry: (code: string) => void;
  onChange: (text: string) => void;
  onPick: (hit: CompanyLookupResult) => void;
  onLookup: (text: string, force: boolean) => void;
  lookingUp: boolean;
}) {
  const [focused, setFocused] = useState(false);
  const home = country === "RO";
  const settled = searchableText(useSettled(value, SEARCH_DELAY_MS));
  const search = useQuery({
    queryKey: ["cui-search", settled],
    queryFn: () => companyLookupApi.search(settled!),
    enabled: home && focused && settled !== null,
    staleTime: 60_000,
    retry: false,
  });
  const hits = Array.isArray(search.data) ? search.data : [];
  const searched = home && focused && settled !== null && search.isSuccess && settled === searchableText(value);
  const noHits = searched && hits.length === 0;
  const trimmed = value.trim();

  return (
    <div className="grid grid-cols-[12rem_1fr] gap-2">
      <div>
        <label className={labelClass} htmlFor="client-country">
          Țară
        </label>
        <select id="client-country" value={country} onChange={(e) => onCountry(e.target.value)} className={inputClass}>
          {clientCountries.map((c) => (
            <option key={c.code} value={c.code}>
              {countryFlag(c.code)} {c.label}
            </option>
          ))}
        </select>
      </div>
      <div className="relative">
        <label className={labelClass} htmlFor="client-taxid">
          {home ? "CUI (caută după nume sau cod)" : "Nr. TVA (caută firma în UE/UK)"}
        </label>
        <div className="flex gap-2">
          <input
            id="client-taxid"
            value={value}
            autoComplete="off"
            placeholder={home ? "ex: Alfa Distribution sau RO12345678" : "ex: FR12345678901 sau GB123456789"}
            onChange={(e) => onChange(e.target.value)}
            onFocus={() => setFocused(true)}
            onBlur={() => setTimeout(() => setFocused(false), 150)}
            onKeyDown={(e) => {
              if (e.key !== "Enter") return;
              if (!home || (noHits && looksLikeRomanianTaxId(trimmed))) {
                e.preventDefault();
                onLookup(trimmed, false);
              }
            }}
            className={inputClass}
          />
          {showsLookupButton(value, country) ? (
            <button type="button" onClick={() => onLookup(trimmed, home)} disabled={lookingUp} className={`${secondaryButton} shrink-0 whitespace-nowrap`}>
              {lookingUp ? <LoaderCircle className="h-4 w-4 animate-spin" aria-hidden /> : <Search className="h-4 w-4" aria-hidden />}
              {home ? "Actualizează din ANAF" : "Caută în VIES/HMRC"}
            </button>
          ) : null}
        </div>
        {searched ? (
          <div className="absolute z-30 mt-1 w-full rounded-md border border-slate-200 bg-white py-1 shadow-lg">
            {hits.length ? (
              <ul role="listbox" aria-label="Firme din registru">
                {hits.map((hit, i) => (
                  <li key={`${hit.cui}-${i}`}>
                    <SuggestionOption
                      title={hit.denumire}
                      detail={`CUI ${hit.cui} · ${hit.localitate ?? ""}`}
                      onChoose={() => {
                        onPick(hit);
                        setFocused(false);
                      }}
                    />
                  </li>
                ))}
              </ul>
            ) : looksLikeRomanianTaxId(trimmed) ? (
              <button
                type="button"
                onMouseDown={(e) => {
                  e.preventDefault();
                  onLookup(trimmed, false);
                  setFocused(false);
                }}
                className="block w-full px-3 py-1.5 text-left text-sm text-indigo-700 hover:bg-indigo-50"
              >
                Caută „{trimmed}” la ANAF
              </button>
            ) : (
              <p className="px-3 py-1.5 text-sm text-slate-500">Nicio firmă găsită. Tastează CUI-ul pentru căutare la ANAF.</p>
            )}
          </div>
        ) : null}
        {!home ? <p className={hintClass}>Apasă Enter pentru căutare.</p> : null}
      </div>
    </div>
  );
}
