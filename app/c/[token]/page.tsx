import { PublicContractPage } from "@/components/public-contract/PublicContractPage";

// The customer's page: no sign-in, no application layout. Exported once under "_".
export const dynamicParams = false;
export function generateStaticParams() {
  return [{ token: "_" }];
}

export default function Page() {
  return <PublicContractPage />;
}
