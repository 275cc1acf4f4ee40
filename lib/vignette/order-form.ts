import { exact, plus, sum, ZERO, type Exact } from "@/lib/sales/exact";
import { isCategoryPriced, type VignetteCatalog, type VignetteDuration } from "./catalog";
import { normalizePlate } from "./plates";

/** As typed: letters and digits only, upper case, at most 8. */
export const plateInput = (text: string): string => normalizePlate(text).slice(0, 8);

/** As typed: A–Z and 0–9 only, upper case, at most 17. */
export const vinInput = (text: string): string => text.toUpperCase().replace(/[^A-Z0-9]/g, "").slice(0, 17);

/** Something, "@", something, ".", something, anywhere in the text. */
export const isBuyerEmail = (text: string): boolean => /\S+@\S+\.\S+/.test(text);

export interface FormChoices {
  category: string;
  phone: string;
  sms: boolean;
  trailer: boolean;
}

export interface FormAmounts {
  smsChosen: boolean;
  smsFee: Exact;
  trailerOffered: boolean;
  trailerCounted: boolean;
  trailerAmount: Exact;
  /** The trailer's amount without the card fee. */
  trailerNet: Exact;
  totalWithCardFee: Exact;
  totalWithoutCardFee: Exact;
}

export function trailerOffered(catalog: VignetteCatalog | null, category: string): boolean {
  return Boolean(catalog) && !isCategoryPriced(catalog) && category === "car" && catalog!.vehicle_categories.some((c) => c.code === "autorulota");
}

/** The amounts of the form, exactly on the catalogue's decimal strings. */
export function formAmounts(catalog: VignetteCatalog | null, row: VignetteDuration | null, choices: FormChoices): FormAmounts {
  const smsChosen = Boolean(catalog?.sms_confirmation_enabled) && choices.phone.trim() !== "" && choices.sms;
  const smsFee = smsChosen ? exact(catalog!.sms_confirmation_fee) : ZERO;
  const offered = trailerOffered(catalog, choices.category);
  const counted = offered && choices.trailer && Boolean(row);
  const rowTotal = row ? exact(row.total_price) : ZERO;
  const rowNet = row ? plus(exact(row.base_price), exact(row.service_fee)) : ZERO;
  const trailerAmount = counted ? rowTotal : ZERO;
  const trailerNet = counted ? rowNet : ZERO;
  return {
    smsChosen,
    smsFee,
    trailerOffered: offered,
    trailerCounted: counted,
    trailerAmount,
    trailerNet,
    totalWithCardFee: sum([rowTotal, smsFee, trailerAmount]),
    totalWithoutCardFee: sum([rowNet, smsFee, trailerNet]),
  };
}

export interface VehicleStep {
  plate: string;
  category: string;
  vin: string;
  trailer: boolean;
  trailerPlate: string;
}

/** Whether step 2 can be left: a plate, and the product's own conditions. */
export function vehicleStepValid(catalog: VignetteCatalog | null, step: VehicleStep): boolean {
  if (step.plate.trim().length < 3) return false;
  if (isCategoryPriced(catalog)) {
    if (!step.category) return false;
    return !catalog!.requires_vin || step.vin.trim().length >= 5;
  }
  if (step.category !== "car" && step.category !== "autorulota") return false;
  return !(step.trailer && trailerOffered(catalog, step.category)) || step.trailerPlate.trim().length >= 3;
}

/**
 * The buyer picked the country he travels to as his registration country: the product's
 * own, while his language points to another.
 */
export function registrationMismatch(plateCountry: string, productCode: string, localeCountry: string): boolean {
  return plateCountry.toUpperCase() === productCode.toUpperCase() && localeCountry.toUpperCase() !== productCode.toUpperCase();
}

/** Today's local calendar date as YYYY-MM-DD. */
export function localToday(now: Date = new Date()): string {
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

