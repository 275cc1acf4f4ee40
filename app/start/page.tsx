export default function StartPage() {
  return <main>Se încarcă</main>;
}
