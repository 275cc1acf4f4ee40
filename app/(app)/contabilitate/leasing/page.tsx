import { LeasingPage } from "@/components/assets/LeasingPage";

export default function Page() {
  return <LeasingPage />;
}
