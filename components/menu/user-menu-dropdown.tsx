"use client";

import { errorText } from "@/lib/api/error-text";
import { useState } from "react";
import { useRouter } from "next/navigation";
import * as DropdownMenu from "@radix-ui/react-dropdown-menu";
import { Building2, CircleHelp, LogOut } from "lucide-react";
import { toast } from "sonner";
import { signOut, switchCompany } from "@/lib/auth/session-actions";
import { useCompanies, useCurrentCompany, useCurrentUser } from "@/lib/auth/store";
import type { Company } from "@/lib/auth/types";
import { OPEN_HELP_EVENT } from "@/lib/ui/window-events";
import { UserMenuButton } from "./user-menu-button";
import { VariantSwitch } from "./variant-switch";

/** The signed-in user's menu: who, which company, the company switch and sign-out. */
export function UserMenuDropdown({ initiallyOpen = false }: { initiallyOpen?: boolean }) {
  const router = useRouter();
  const user = useCurrentUser();
  const company = useCurrentCompany();
  const companies = useCompanies();
  const [open, setOpen] = useState(initiallyOpen);
  const [busy, setBusy] = useState(false);

  const chooseCompany = async (target: Company) => {
    try {
      await switchCompany(target.id);
      toast.success("Firmă selectată.");
      setOpen(false);
      router.refresh();
    } catch (error) {
      toast.error(errorText(error, "Nu am putut schimba firma."));
    }
  };

  const leave = async () => {
    setBusy(true);
    await signOut();
    router.replace("/login");
  };

  const fullName = user?.full_name ?? null;
  const email = user?.email ?? "";
  return (
    <DropdownMenu.Root open={open} onOpenChange={setOpen}>
      <DropdownMenu.Trigger asChild>
        <UserMenuButton />
      </DropdownMenu.Trigger>
      <DropdownMenu.Portal>
        <DropdownMenu.Content align="end" sideOffset={6} className="z-[70] w-72 rounded-xl border border-slate-200 bg-white p-2 shadow-lg">
          <div className="px-2 py-2">
            <p className="truncate text-sm font-semibold text-slate-900">{fullName || email}</p>
            <p className="truncate text-xs text-slate-500">{email}</p>
            {company ? (
              <p className="mt-1 truncate text-xs text-slate-500">
                {company.name + " · " + "CUI " + (company.cui ?? "")}
              </p>
            ) : null}
          </div>
          {companies.length >= 2 ? (
            <>
              <DropdownMenu.Separator className="my-1 h-px bg-slate-100" />
              <DropdownMenu.Label className="px-2 py-1 text-[11px] font-semibold uppercase tracking-wide text-slate-400">Schimbă firma</DropdownMenu.Label>
              {companies.map((c) => {
                const current = company !== null && String(c.id) === String(company.id);
                return (
                  <DropdownMenu.Item
                    key={String(c.id)}
                    disabled={current}
                    onSelect={(e) => {
                      e.preventDefault();
                      void chooseCompany(c);
                    }}
                    className="flex cursor-pointer items-center gap-2 rounded-md px-2 py-1.5 text-sm text-slate-700 outline-none data-[disabled]:cursor-default data-[disabled]:text-slate-400 data-[highlighted]:bg-slate-100"
                  >
                    <Building2 className="h-4 w-4" aria-hidden />
                    <span className="truncate">{c.name}</span>
                  </DropdownMenu.Item>
                );
              })}
            </>
          ) : null}
          <div className="md:hidden">
            <DropdownMenu.Separator className="my-1 h-px bg-slate-100" />
            <p className="px-2 py-1 text-[11px] font-semibold uppercase tracking-wide text-slate-400">Variantă interfață</p>
            <div className="px-2 py-1">
              <VariantSwitch />
            </div>
            <DropdownMenu.Item
              onSelect={() => window.dispatchEvent(new Event(OPEN_HELP_EVENT))}
              className="flex cursor-pointer items-center gap-2 rounded-md px-2 py-1.5 text-sm text-slate-700 outline-none data-[highlighted]:bg-slate-100"
            >
              <CircleHelp className="h-4 w-4" aria-hidden />
              Documentație
            </DropdownMenu.Item>
          </div>
          <DropdownMenu.Separator className="my-1 h-px bg-slate-100" />
          <DropdownMenu.Item
            disabled={busy}
            onSelect={(e) => {
              e.preventDefault();
              void leave();
            }}
            className="flex cursor-pointer items-center gap-2 rounded-md px-2 py-1.5 text-sm text-red-600 outline-none data-[disabled]:opacity-50 data-[highlighted]:bg-red-50"
          >
            <LogOut className="h-4 w-4" aria-hidden />
            Deconectează-te
          </DropdownMenu.Item>
        </DropdownMenu.Content>
      </DropdownMenu.Portal>
    </DropdownMenu.Root>
  );
}
