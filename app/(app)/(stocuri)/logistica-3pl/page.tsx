import { Logistics3plPage } from "@/components/stock/Logistics3plPage";

export default function Page() {
  return <Logistics3plPage />;
}
