import type { DepreciationMethod, FixedAssetWrite, LeasingContractWrite } from "@/lib/api/fixed-assets";
import { compare, exact, toNumber, ZERO } from "@/lib/sales/exact";

/** The new-asset form as typed. */
export interface AssetForm {
  inventory_number: string;
  name: string;
  acquisition_date: string;
  commissioning_date: string;
  acquisition_value: string;
  residual_value: string;
  useful_life_months: string;
  method: DepreciationMethod;
}

export const emptyAssetForm = (today: string): AssetForm => ({
  inventory_number: "",
  name: "",
  acquisition_date: today,
  commissioning_date: today,
  acquisition_value: "0",
  residual_value: "0",
  useful_life_months: "60",
  method: "linear",
});

/** "Adaugă": an inventory number and a name that are not blank, and a value above 0. */
export const canAddAsset = (f: AssetForm): boolean =>
  f.inventory_number.trim() !== "" && f.name.trim() !== "" && compare(exact(f.acquisition_value), ZERO) > 0;

const num = (text: string) => toNumber(exact(text));

const wholeOr = (text: string, fallback: number) => {
  const n = Number(text);
  return text.trim() !== "" && Number.isInteger(n) ? n : fallback;
};

/** Every field is sent, those left alone with their defaults. */
export function assetBody(f: AssetForm): FixedAssetWrite {
  return {
    inventory_number: f.inventory_number.trim(),
    name: f.name.trim(),
    acquisition_date: f.acquisition_date,
    commissioning_date: f.commissioning_date,
    acquisition_value: num(f.acquisition_value),
    residual_value: num(f.residual_value),
    useful_life_months: wholeOr(f.useful_life_months, 60),
    method: f.method,
  };
}

/** The leasing form; numbers as typed, and the amounts start empty (a 0 is shown empty). */
export interface LeasingForm {
  contract_number: string;
  lessor: string;
  start_date: string;
  financed_value: string;
  advance: string;
  residual_value: string;
  annual_interest_pct: string;
  months: string;
}

export const emptyLeasingForm = (today: string): LeasingForm => ({
  contract_number: "",
  lessor: "",
  start_date: today,
  financed_value: "",
  advance: "",
  residual_value: "",
  annual_interest_pct: "",
  months: "12",
});

export const canSaveLeasing = (f: LeasingForm): boolean => f.contract_number.trim() !== "" && compare(exact(f.financed_value), ZERO) !== 0;


export function leasingBody(f: LeasingForm): LeasingContractWrite {
  return {
    contract_number: f.contract_number.trim(),
    lessor: f.lessor.trim(),
    financed_value: num(f.financed_value),
    advance: num(f.advance),
    residual_value: num(f.residual_value),
    annual_interest_pct: num(f.annual_interest_pct),
    months: wholeOr(f.months, 12),
    start_date: f.start_date,
  };
}
